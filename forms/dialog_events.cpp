// SPDX-License-Identifier: Apache-2.0
// Dispatch from the controls' Qt widgets to the handlers a dialog set
// (dialog_controls.h): every handler runs with its exceptions swallowed, and
// none runs while its form is being destroyed.

#include "forms/dialog_controls.h"
#include "forms/dialog_form.h"
#include "forms/dialog_geometry.h"
#include "forms/dialog_internal.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zpchj::forms {

void Control::run(const Handler &handler)
{
    if (!handler)
        return;
    try {
        handler();
    } catch (...) {
        // A failing step of an event handler is skipped; nothing reaches Qt.
    }
}

bool ControlEvents::live(const Control *control)
{
    return control && !control->m_form->d->destroying;
}

void ControlEvents::click(Control *control)
{
    if (live(control))
        formOf(control)->userClick(control);
}

void ControlEvents::clickFromCode(Control *control)
{
    if (live(control))
        Control::run(control->m_click);
}

void ControlEvents::dblClick(Control *control)
{
    if (live(control))
        Control::run(control->m_dblClick);
}

void ControlEvents::zoom(PictureView *view, int steps)
{
    if (live(view) && view->m_zoom && steps != 0)
        Control::run([&] { view->m_zoom(steps); });
}

void ControlEvents::change(TextBox *box)
{
    if (live(box))
        Control::run(box->m_change);
}

void ControlEvents::keyDown(Control *control, QKeyEvent *event)
{
    if (!live(control) || !control->m_keyDown)
        return;
    const int code = keyCodeOf(event);
    const int shift = shiftFromModifiers(event->modifiers());
    Control::run([control, code, shift] { control->m_keyDown(code, shift); });
}

void ControlEvents::keyUp(Control *control, QKeyEvent *event)
{
    if (!live(control) || !control->m_keyUp)
        return;
    const int code = keyCodeOf(event);
    const int shift = shiftFromModifiers(event->modifiers());
    Control::run([control, code, shift] { control->m_keyUp(code, shift); });
}

void ControlEvents::mouse(Control *control, Mouse kind, QMouseEvent *event, QPoint offset)
{
    if (!live(control))
        return;
    const MouseHandler &handler = kind == Mouse::Down ? control->m_mouseDown
        : kind == Mouse::Move                         ? control->m_mouseMove
                                                      : control->m_mouseUp;
    if (!handler)
        return;
    const int button = static_cast<int>(kind == Mouse::Move ? event->buttons().toInt() : int(event->button())) & 7;
    const int shift = shiftFromModifiers(event->modifiers());
    const QPointF at = event->position() + QPointF(offset);
    const double x = at.x() * screenTwipsPerPixelX();
    const double y = at.y() * screenTwipsPerPixelY();
    Control::run([&handler, button, shift, x, y] { handler(button, shift, x, y); });
}

void ControlEvents::focusIn(Control *control, Qt::FocusReason reason)
{
    if (live(control))
        formOf(control)->focusIn(control, reason);
}

void ControlEvents::focusOut(Control *control, Qt::FocusReason reason)
{
    if (live(control))
        formOf(control)->focusOut(control, reason);
}

}  // namespace zpchj::forms
