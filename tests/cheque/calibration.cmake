# SPDX-License-Identifier: Apache-2.0
# The cheque's calibration sheet: the sample cheque and its recorded layout
# on the recording printer surface.
zpchj_add_gtest(zpchj_cheque_calibration_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cheque_calibration_test.cpp
  LIBS zpchj_cheque zpchj_test_support)

# End to end: the cheque and its sheet on the built-in PDF printer, the sheet
# through bin/zpchj-host.
zpchj_add_gtest(zpchj_cheque_calibration_pdf_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cheque_calibration_pdf_test.cpp
  LIBS zpchj_cheque zpchj_print Qt6::Gui)
add_dependencies(zpchj_cheque_calibration_pdf_tests zpchj-host)
