# SPDX-License-Identifier: Apache-2.0
# The dialog toolkit: controls, focus order, modal forms, message box, the
# application object and the scripted actions.
find_package(Qt6 REQUIRED COMPONENTS Test)
zpchj_add_gtest(toolkit_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/toolkit_controls_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/toolkit_focus_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/toolkit_application_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/toolkit_script_test.cpp
  LIBS zpchj_forms Qt6::Test)
