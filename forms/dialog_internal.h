// SPDX-License-Identifier: Apache-2.0
#pragma once
// Inside the dialog toolkit: the form's private state and the dispatch of Qt
// events to the controls' handlers. Not for the dialogs.

#include "forms/dialog_form.h"

#include <QDialog>
#include <QHash>

#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace zpchj::forms {

class FormWindow;

class FormPrivate {
public:
    explicit FormPrivate(Form *form) : q(form) {}

    // The focus as the dialog's controls see it (see dialog_controls.h).
    void focusIn(Control *control, Qt::FocusReason reason);
    void focusOut(Control *control, Qt::FocusReason reason);
    // Moves the focus to control, running lostFocus/gotFocus even when the
    // window system does not deliver focus events (window not active).
    void commitFocusTo(Control *control);
    // A click by the user (mouse, Space, Enter, Esc): the focus moves to the
    // control first, then its click handler runs.
    void userClick(Control *control);
    bool canTakeFocus(const Control *control) const;

    void runUnload();
    void afterShown();
    void shownOrResized();
    void resized();
    void activated();
    void deactivated();
    void applyWindowFlags();
    void defaultPosition();

    Form *q;
    FormWindow *window = nullptr;
    std::vector<std::unique_ptr<Control>> controls;
    QHash<QString, Control *> byName;
    Control *focus = nullptr;
    CommandButton *defaultButton = nullptr;
    CommandButton *cancelButton = nullptr;

    bool destroying = false;
    bool open = false;
    bool shown = false;
    bool unloading = false;
    bool unloaded = false;
    bool wasActivated = false;
    bool active = false;  // activate ran and no other window has been active since
    bool resizeRan = false;
    bool closeRequested = false;
    bool staysOnTop = false;
    bool sizable = false;
    std::optional<double> left;  // twips, as last set
    std::optional<double> top;

    bool hasFont = false;
    QString fontFace;
    double fontSize = 0;
    bool fontBold = false;
    bool fontItalic = false;
};

// The dialog window.
class FormWindow : public QDialog {
public:
    explicit FormWindow(FormPrivate *form);
    void done(int result) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FormPrivate *m_form;
};

// Dispatch from the widgets to the controls' handlers.
class ControlEvents {
public:
    static bool live(const Control *control);
    static void click(Control *control);  // a click by the user
    static void clickFromCode(Control *control);
    static void dblClick(Control *control);
    static void change(TextBox *box);
    static void keyDown(Control *control, QKeyEvent *event);
    static void keyUp(Control *control, QKeyEvent *event);
    enum class Mouse { Down, Move, Up };
    static void mouse(Control *control, Mouse kind, QMouseEvent *event, QPoint offset);
    static void focusIn(Control *control, Qt::FocusReason reason);
    static void focusOut(Control *control, Qt::FocusReason reason);
    static FormPrivate *formOf(Control *control) { return control->m_form->d.get(); }
    static void gotFocus(Control *control) { Control::run(control->m_gotFocus); }
    static void lostFocus(Control *control) { Control::run(control->m_lostFocus); }
    static void zoom(PictureView *view, int steps);
};

// Classic virtual-key code of a Qt key, 0 when it has none.
int virtualKeyFromQt(int key);
// The virtual-key code of a key event: the Qt key's, else that of the digit
// or letter the key types ('a' is 65), 0 when it has none.
int keyCodeOf(const QKeyEvent *event);
// The Qt key of a virtual-key code, Qt::Key_unknown when there is none.
int qtKeyFromVirtual(int keyCode);
int shiftFromModifiers(Qt::KeyboardModifiers modifiers);

// A text as a control shows it: without directional formatting characters
// (core/directional_formatting.h). Every text, caption, list entry and
// tool tip of the toolkit goes through it.
QString shownText(const QString &text);
// A caption for a Qt widget that would read '&' as a mnemonic: "&&".
QString noMnemonic(const QString &caption);
// A tool tip that QToolTip shows exactly as typed (it renders rich text
// whenever a text looks like markup).
QString plainToolTip(const QString &text);

}  // namespace zpchj::forms

namespace zpchj::forms {
// The Qt widget of a new control, a child of parent, wired to the control's
// events.
QWidget *createControlWidget(Control *control, QWidget *parent);

// The control's widget as the Qt class createControlWidget made it.
template <class T> T *widgetOf(const Control *control)
{
    return static_cast<T *>(control->widget());
}

// The program set a text box's caret or selection: one its got-focus handler
// sets then holds after the click that gave the focus.
void noteSelectionSetByProgram(TextBox *box);
// Puts a line's widget at geometry (pixels in its container), the line
// drawn from one point to the other (pixels in the widget).
void placeLineWidget(LineControl *line, QPoint from, QPoint to, const QRect &geometry);
}  // namespace zpchj::forms
