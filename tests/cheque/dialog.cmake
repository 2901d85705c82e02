# SPDX-License-Identifier: Apache-2.0
# The cheque dialog's field rules and the dialog itself.
find_package(Qt6 REQUIRED COMPONENTS Test)
zpchj_add_gtest(cheque_field_rules_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/field_rules_test.cpp
  LIBS zpchj_cheque)

zpchj_add_gtest(cheque_dialog_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zhpdy1_dialog_test.cpp
  LIBS zpchj_cheque zpchj_print zpchj_settings zpchj_automation zpchj_test_support Qt6::Test)
# One dialog test drives the cheque dialog through bin/zpchj-host.
add_dependencies(cheque_dialog_test zpchj-host)

# What 打印 and 预览 check before a cheque goes anywhere.
zpchj_add_gtest(cheque_check_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cheque_check_test.cpp
  LIBS zpchj_cheque zpchj_test_support)
