# The sales-list print job, its pages and rows, on the recording printer surface.
zpchj_add_gtest(zpchj_saleslist_print_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_print_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_layout_test.cpp
  LIBS zpchj_saleslist)
