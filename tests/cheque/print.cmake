# SPDX-License-Identifier: Apache-2.0
# The cheque print job and its stub, on the recording printer surface.
zpchj_add_gtest(zpchj_cheque_print_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cheque_print_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cheque_stub_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cheque_preview_test.cpp
  LIBS zpchj_cheque zpchj_test_support Qt6::Gui)

# End to end through the host program and the built-in PDF printer.
zpchj_add_gtest(zpchj_cheque_print_pdf_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cheque_print_pdf_test.cpp
  LIBS zpchj_print Qt6::Gui)
add_dependencies(zpchj_cheque_print_pdf_tests zpchj-host)
