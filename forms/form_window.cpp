// SPDX-License-Identifier: Apache-2.0
// The dialog window of a Form: the Qt dialog whose events (closing, keys,
// showing, resizing, activation) it hands to the form's own sequences.

#include "forms/dialog_internal.h"

#include <QKeyEvent>

namespace zpchj::forms {

// ---------------------------------------------------------------- FormWindow

FormWindow::FormWindow(FormPrivate *form) : QDialog(nullptr), m_form(form)
{
}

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
