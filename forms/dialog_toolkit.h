// SPDX-License-Identifier: Apache-2.0
#pragma once
// The dialog toolkit: windows, controls, message box and the application
// object, on Qt Widgets. Everything a dialog needs, in one include.

#include "forms/dialog_application.h"
#include "forms/dialog_controls.h"
#include "forms/dialog_form.h"
#include "forms/dialog_geometry.h"
#include "forms/dialog_message_box.h"
