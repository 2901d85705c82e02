# SPDX-License-Identifier: Apache-2.0
# Text at an angle on the device context, on the recording printer surface.
zpchj_add_gtest(zpchj_cheque_rotated_text_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rotated_text_test.cpp
  LIBS zpchj_cheque zpchj_test_support)
