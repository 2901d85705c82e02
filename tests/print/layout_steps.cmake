# SPDX-License-Identifier: Apache-2.0
# The layout steps of the print jobs, on the recording printer surface.
zpchj_add_gtest(zpchj_print_layout_steps_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_steps_test.cpp
  LIBS zpchj_print zpchj_test_support)
