# The cheque print job and its stub, on the recording printer surface.
zpchj_add_gtest(zpchj_cheque_print_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cheque_print_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cheque_stub_test.cpp
  LIBS zpchj_cheque)
