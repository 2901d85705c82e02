# The cheque dialog's field rules and the dialog itself.
zpchj_add_gtest(cheque_field_rules_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/field_rules_test.cpp ${CMAKE_SOURCE_DIR}/cheque/field_rules.cpp
  LIBS zpchj_numerals)
