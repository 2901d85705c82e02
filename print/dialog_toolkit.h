#pragma once
// The dialog toolkit: windows, controls, message box and the application
// object, on Qt Widgets. Everything a dialog needs, in one include.

#include "print/dialog_application.h"
#include "print/dialog_controls.h"
#include "print/dialog_form.h"
#include "print/dialog_geometry.h"
#include "print/dialog_message_box.h"
