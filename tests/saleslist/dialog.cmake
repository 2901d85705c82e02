# SPDX-License-Identifier: Apache-2.0
# The sales-list dialog: its rules, and the dialog itself headless.
find_package(Qt6 REQUIRED COMPONENTS Test)
zpchj_add_gtest(saleslist_dialog_rules_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/list_dialog_rules_test.cpp
  LIBS zpchj_saleslist)

zpchj_add_gtest(saleslist_dialog_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fpqddy1_dialog_test.cpp
  LIBS zpchj_saleslist zpchj_print zpchj_settings zpchj_automation zpchj_test_support Qt6::Test)
# The end-to-end tests drive the dialog through bin/zpchj-host.
add_dependencies(saleslist_dialog_test zpchj-host)

# End to end on the built-in PDF printer, through bin/zpchj-host and through
# the automation class, read back with poppler-utils.
zpchj_add_gtest(saleslist_dialog_pdf_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fpqddy1_pdf_test.cpp
  LIBS zpchj_automation zpchj_forms zpchj_settings Qt6::Core)
add_dependencies(saleslist_dialog_pdf_test zpchj-host)

# What 打印 and 预览 check before a sales list goes anywhere.
zpchj_add_gtest(saleslist_check_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/list_check_test.cpp
  LIBS zpchj_saleslist zpchj_test_support)
