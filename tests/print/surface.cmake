# SPDX-License-Identifier: Apache-2.0
# The system printers' surface on the built-in PDF printer, the printer list, the
# typeface mapping (read back with poppler-utils).
zpchj_add_gtest(zpchj_print_surface_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/system_printer_surface_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printer_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printed_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plain_glyphs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/job_file_test.cpp
  LIBS zpchj_print zpchj_cheque zpchj_saleslist zpchj_test_support Cups::Cups)

# A real print job through a CUPS scheduler that the test starts and stops.
zpchj_add_gtest(zpchj_print_cups_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cups_test.cpp
  LIBS zpchj_print zpchj_saleslist Cups::Cups)
# It also runs the host program's printer list.
add_dependencies(zpchj_print_cups_tests zpchj-host)

# The PDF writer's files read back by qpdf, Ghostscript and poppler, and
# their word boxes against those the Qt PDF engine wrote for the same
# documents.
zpchj_add_gtest(zpchj_print_pdf_writer_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pdf_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pdf_words_reference_test.cpp
  LIBS zpchj_print zpchj_cheque zpchj_saleslist zpchj_test_support)
