// SPDX-License-Identifier: Apache-2.0
#pragma once
// A dialog window and the controls on it.
//
//   Form form("zhpdy1");
//   form.setCaption(u"支票打印"_s);
//   form.setClientSize(10890, 3870);
//   form.setFont(u"宋体"_s, 12);
//   form.setBackColor(systemColor(kSystemColorInactiveCaptionText));
//   TextBox *tdn = form.addTextBox("Tdn", {5040, 840, 975, 230});
//   Label *cell = form.addLabel({"L", 3}, {10085, 1920, 195, 615});  // L(3)
//   Frame *frame1 = form.addFrame("Frame1", {3240, 3120, 7455, 615});
//   CheckBox *ch1 = form.addCheckBox("Ch1", {120, 240, 975, 255}, frame1);
//   form.onLoad([&] { ... opening sequence ... });
//   form.onUnload([&] { ... closing sequence ... });
//   form.showModal();   // blocks until the dialog closes
//
// The form owns its controls; they live as long as the form. Create controls
// after setFont()/setBackColor() of the form or before, either way: a control
// without its own font or colours follows the form's.
//
// Threading: a Form is created, shown and destroyed on the thread of the
// application object; its constructor makes sure the application object
// exists (ensureDialogApplication, dialog_application.h) and throws
// zpchj::RuntimeError(errors::kAutomationError) when it cannot.

#include "forms/dialog_controls.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace zpchj::forms {

// A control's name: Name alone, or Name with the
// index of its element in a control array. ControlName{"L", 3} is "L(3)".
struct ControlName {
    ControlName(const char *name) : name(QString::fromUtf8(name)) {}
    ControlName(const QString &name) : name(name) {}
    ControlName(const char *name, int index) : name(QString::fromUtf8(name)), index(index) {}
    ControlName(const QString &name, int index) : name(name), index(index) {}

    // Reads "L(3)" as {"L", 3} and "Tskr" as {"Tskr", -1}.
    static ControlName parse(const QString &fullName);
    QString fullName() const;

    QString name;
    int index = -1;
};

class Form {
public:
    // name: the form's name, "zhpdy1" or "fpqddy1" (also the dialog widget's objectName).
    explicit Form(const QString &name);
    ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    const QString &name() const { return m_name; }
    // The dialog window (the window handle of the platform calls).
    QWidget *widget() const;

    QString caption() const;
    void setCaption(const QString &caption);
    // The client area in twips; the window has a fixed single border sized to
    // it, a close box and no minimise or maximise button.
    void setClientSize(double widthTwips, double heightTwips);
    // The client area's size in twips: as set, and for a sizable window as
    // the user has sized it since (read it in the resize handler to lay the
    // controls out).
    double scaleWidth() const { return m_clientWidth; }
    double scaleHeight() const { return m_clientHeight; }
    // A window the user can size (with a maximise button), from the client
    // size setClientSize gives down to this one; call before setClientSize.
    void setSizable(double minWidthTwips, double minHeightTwips);
    bool sizable() const;
    // The window's outer size in twips (client area plus the border and the
    // title bar, as far as the window system tells them).
    double width() const;
    double height() const;
    // The window's position on the screen in twips (its outer top-left
    // corner). Until the dialog is shown, a position not set reads as where
    // the window system will place it (centred on the screen).
    double left() const;
    double top() const;
    void setLeft(double left);
    void setTop(double top);
    // Keeps the window above all other windows while it exists.
    void setStaysOnTop(bool onTop);
    bool staysOnTop() const;

    Rgb backColor() const { return m_backColor; }
    void setBackColor(Rgb rgb);
    // The default font of every control without a font of its own.
    void setFont(const QString &face, double pointSize, bool bold = false, bool italic = false);

    // Creating controls. container: a Frame or PictureBox of this form, or
    // nullptr for the form itself. A name already in use throws
    // zpchj::RuntimeError(errors::kInvalidArgument).
    TextBox *addTextBox(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    Label *addLabel(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    CheckBox *addCheckBox(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    OptionButton *addOptionButton(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    ComboBox *addComboBox(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    ListBox *addListBox(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    Frame *addFrame(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    PictureBox *addPictureBox(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    Image *addImage(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    PictureView *addPictureView(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    Shape *addShape(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);
    LineControl *addLine(const ControlName &name, const TwipsLine &ends, Control *container = nullptr);
    CommandButton *addCommandButton(const ControlName &name, const TwipsRect &rect, Control *container = nullptr);

    // Finding controls: by name and index, or by the full name "L(3)".
    // nullptr when there is none.
    Control *control(const ControlName &name) const;
    Control *control(const QString &fullName) const;
    template <class T> T *find(const ControlName &name) const { return dynamic_cast<T *>(control(name)); }
    // Every control in the order of creation.
    std::vector<Control *> controls() const;
    // The highest index of the control array; -1 when there is no element.
    int upperBound(const QString &arrayName) const;

    // The order in which Tab moves the focus, first to last, for the listed
    // controls (Qt's tab chain; controls not listed keep their creation order
    // around them).
    void setTabOrder(const std::vector<Control *> &order);
    // The control holding the focus, nullptr when none has it.
    Control *activeControl() const;
    // The buttons Enter and Esc press (CommandButton::setDefault/setCancel);
    // nullptr when there is none.
    CommandButton *defaultButton() const;
    CommandButton *cancelButton() const;

    // Events. load: before the window appears (the opening sequence);
    // resize: when the window is first shown and whenever it changes size;
    // activate: once per showing, when the window first becomes active (at
    // the latest on the first turn of the event loop after it appeared), and
    // with Activation::EveryTime also each time it becomes the active window
    // again after another window had been (a message box, another program);
    // unload: exactly once on every way of closing (close(), the cancel button
    // or Esc, the close box, the end of the modal loop); it cannot refuse.
    enum class Activation { OncePerShowing, EveryTime };
    void onLoad(Handler handler) { m_load = std::move(handler); }
    void onResize(Handler handler) { m_resize = std::move(handler); }
    void onActivate(Handler handler, Activation when = Activation::OncePerShowing)
    {
        m_activate = std::move(handler);
        m_activation = when;
    }
    void onUnload(Handler handler) { m_unload = std::move(handler); }

    // Runs load, shows the window modally with no owner window and blocks the
    // caller while events flow, until the dialog closes. Returns after unload
    // has run. Not re-entrant for the same form.
    void showModal();
    // Closes the dialog (unload runs); does nothing when it is not open.
    void close();
    // Between the start of showModal() and the end of unload.
    bool isOpen() const;

    // A callback run once, for the next form that showModal() puts on the
    // screen, from the event loop right after the window appeared and
    // activate ran. The host driver and the tests use it to act on a modal
    // dialog; it is cleared when it has run.
    using ShownHook = std::function<void(Form &)>;
    static void setNextShownHook(ShownHook hook);

private:
    friend class Control;
    friend class FormPrivate;
    friend class ControlEvents;
    template <class T> T *create(Control::Kind kind, const ControlName &name, Control *container);

    QString m_name;
    double m_clientWidth = 0;
    double m_clientHeight = 0;
    Rgb m_backColor = 0;
    Handler m_load, m_resize, m_activate, m_unload;
    Activation m_activation = Activation::OncePerShowing;
    std::unique_ptr<FormPrivate> d;
};

}  // namespace zpchj::forms
