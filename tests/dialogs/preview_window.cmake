# SPDX-License-Identifier: Apache-2.0
# The preview window: its zoom and its size, on the offscreen platform with
# a screen of a common desk, 1366 x 768 pixels at 96 dpi (the offscreen
# platform's own screen is 800 x 600).
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(preview_window_test ${CMAKE_CURRENT_LIST_DIR}/preview_window_test.cpp)
target_link_libraries(preview_window_test PRIVATE zpchj_dialogs zpchj_test_support Qt6::Test GTest::gtest GTest::gtest_main)
zpchj_discover_gtests(preview_window_test preview_window_test ""
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/data/screen-1366x768.json")
