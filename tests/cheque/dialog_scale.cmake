# SPDX-License-Identifier: Apache-2.0
# The cheque picture's rules at the desktop scales a desk may run (Qt's
# QT_SCALE_FACTOR): one run of the test program per scale.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(cheque_dialog_scale_test ${CMAKE_CURRENT_LIST_DIR}/zhpdy1_scale_test.cpp)
target_link_libraries(cheque_dialog_scale_test PRIVATE zpchj_cheque zpchj_test_support Qt6::Test GTest::gtest GTest::gtest_main)
foreach(scale 1 1.25 1.5 2)
  string(REPLACE "." "_" suffix ${scale})
  zpchj_discover_gtests(cheque_dialog_scale_test cheque_dialog_scale_test.${suffix} ".scale${suffix}" "QT_SCALE_FACTOR=${scale}")
endforeach()
