# SPDX-License-Identifier: Apache-2.0
# The cheque dialog's closing as a save of the settings file, through the
# automation class and through the sample host.
zpchj_add_gtest(cheque_dialog_settings_save_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zhpdy1_settings_save_test.cpp
  LIBS zpchj_cheque zpchj_print zpchj_settings zpchj_automation zpchj_test_support)
add_dependencies(cheque_dialog_settings_save_test zpchj-host)
