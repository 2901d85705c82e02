# SPDX-License-Identifier: Apache-2.0
# The cheque dialog's recent payees: the list rules, its section of the
# settings file, and "…" with its window.
find_package(Qt6 REQUIRED COMPONENTS Test)
zpchj_add_gtest(cheque_recent_payees_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/recent_payees_test.cpp
  LIBS zpchj_cheque zpchj_print zpchj_settings zpchj_test_support Qt6::Test)
