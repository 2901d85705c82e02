// SPDX-License-Identifier: Apache-2.0
// The dialog window of a Form: the Qt dialog whose events (closing, keys,
// showing, resizing, activation) it hands to the form's own sequences.

#include "forms/dialog_internal.h"

#include <QKeyEvent>

namespace zpchj::forms {

namespace {

// +1 for Ctrl with + or = and for + alone, -1 for Ctrl with - and for -
// alone (the keypad's too); 0 for any other key.
int zoomSteps(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return 0;
    switch (event->key()) {
    case Qt::Key_Plus: return 1;
    case Qt::Key_Equal: return mods == Qt::ControlModifier ? 1 : 0;
    case Qt::Key_Minus: return -1;
    default: return 0;
    }
}

}  // namespace

// ---------------------------------------------------------------- FormWindow

FormWindow::FormWindow(FormPrivate *form) : QDialog(nullptr), m_form(form) {}

void FormWindow::done(int result)
{
    if (!m_form->destroying)
        m_form->runUnload();
    QDialog::done(result);
}

bool FormWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_form->destroying)
        m_form->activated();
    else if (event->type() == QEvent::WindowDeactivate && !m_form->destroying)
        m_form->deactivated();
    return QDialog::event(event);
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    FormPrivate *d = m_form;
    const auto pressable = [d](CommandButton *b) {
        return b && b->widget()->isVisibleTo(d->window) && b->widget()->isEnabled();
    };
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses the button that has the focus, else the default one.
        CommandButton *target = nullptr;
        if (d->focus && d->focus->kind() == Control::Kind::CommandButton)
            target = static_cast<CommandButton *>(d->focus);
        else if (pressable(d->defaultButton))
            target = d->defaultButton;
        if (target && pressable(target)) {
            event->accept();
            d->userClick(target);
            return;
        }
        event->ignore();
        return;
    }
    case Qt::Key_Escape:
        // Esc presses the cancel button; without one it does nothing (a
        // dialog is never closed behind its closing sequence's back).
        if (pressable(d->cancelButton)) {
            event->accept();
            d->userClick(d->cancelButton);
            return;
        }
        event->ignore();
        return;
    default:
        // The zoom keys of a picture view, wherever the focus is: a text box
        // keeps + and - as typing, so only what it leaves comes here.
        if (const int steps = zoomSteps(event)) {
            bool zoomed = false;
            for (const auto &c : d->controls)
                if (c->kind() == Control::Kind::PictureView && c->widget()->isVisibleTo(d->window)) {
                    ControlEvents::zoom(static_cast<PictureView *>(c.get()), steps);
                    zoomed = true;
                }
            if (zoomed) {
                event->accept();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }
}

void FormWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_form->destroying)
        m_form->shownOrResized();
}

void FormWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!m_form->destroying && isVisible())
        m_form->resized();
}

}  // namespace zpchj::forms
