# SPDX-License-Identifier: Apache-2.0
# The layout recorder and the calibration sheet, on the recording printer surface.
zpchj_add_gtest(zpchj_print_calibration_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/calibration_sheet_test.cpp
  LIBS zpchj_print zpchj_test_support)
