# SPDX-License-Identifier: Apache-2.0
# The sales list's calibration sheet: the sample list and its recorded
# layout on the recording printer surface.
zpchj_add_gtest(zpchj_saleslist_calibration_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_calibration_test.cpp
  LIBS zpchj_saleslist zpchj_test_support)

# End to end: the list and its sheet on the built-in PDF printer, the sheet
# through bin/zpchj-host.
zpchj_add_gtest(zpchj_saleslist_calibration_pdf_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_calibration_pdf_test.cpp
  LIBS zpchj_saleslist zpchj_print Qt6::Gui)
add_dependencies(zpchj_saleslist_calibration_pdf_tests zpchj-host)
