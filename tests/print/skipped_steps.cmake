# SPDX-License-Identifier: Apache-2.0
# A job's skipped steps: logged, recorded, and never reported as printed.
zpchj_add_gtest(zpchj_print_skipped_steps_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/skipped_steps_test.cpp
  LIBS zpchj_print)
