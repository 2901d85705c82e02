# SPDX-License-Identifier: Apache-2.0
# The sales-list print job, its pages and rows, on the recording printer surface.
zpchj_add_gtest(zpchj_saleslist_print_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_print_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_pages_test.cpp
  LIBS zpchj_saleslist zpchj_test_support)

# End to end on the built-in PDF printer, read back with poppler-utils.
zpchj_add_gtest(zpchj_saleslist_print_pdf_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_print_pdf_test.cpp
  LIBS zpchj_saleslist Qt6::Gui)
