// SPDX-License-Identifier: Apache-2.0
#include "forms/dialog_script.h"

#include "core/file_size_signal.h"
#include "core/runtime_error.h"
#include "core/translation.h"
#include "forms/dialog_form.h"
#include "forms/dialog_file_question.h"
#include "forms/dialog_internal.h"
#include "forms/dialog_message_box.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QSaveFile>
#include <QThread>

namespace zpchj::forms {

namespace {

// Turns command-line options into a list of actions and plays them on an open dialog as a user
// would, with synthetic key and mouse events sent to the real widgets. parseScriptActions checks
// the values it can judge without a dialog; runScriptActions then hands the list to runFrom, which
// calls runOne for one action at a time and passes the following actions to any window that an
// action opens. Errors are thrown through fail(): while parsing they reach the caller, while
// running runFrom turns them into a message and false. Answers to message boxes and file questions
// must come before the action that triggers the question.
[[noreturn]] void fail(const QString &message)
{
    throw RuntimeError(errors::kInvalidArgument, message.toStdString());
}

// Moves i on to the value, so the caller's loop does not read it as an option. The value is taken
// whatever it looks like, even when it starts with "--".
QString takeValue(const QStringList &args, qsizetype &i, const QString &option)
{
    if (i + 1 >= args.size())
        fail(translate("zpchj-host", "%1 needs a value").arg(option));
    return args.at(++i);
}

void splitNameValue(const QString &option, const QString &argument, ScriptAction &action)
{
    const qsizetype eq = argument.indexOf(QLatin1Char('='));
    // Catches both a missing '=' (-1) and an empty name (0). The split is at the first '=', so
    // "A=b=c" gives the name A and the value "b=c", and "A=" gives an empty value, which typeInto
    // takes as a request to clear the box.
    if (eq <= 0)
        fail(translate("zpchj-host", "%1 takes NAME=VALUE, not \"%2\"").arg(option, argument));
    action.name = argument.left(eq);
    action.value = argument.mid(eq + 1);
}

}  // namespace

std::vector<ScriptAction> parseScriptActions(const QStringList &args, QStringList *rest)
{
    std::vector<ScriptAction> actions;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &option = args.at(i);
        ScriptAction action{ScriptAction::Kind::Close, {}, {}};
        if (option == QLatin1String("--type")) {
            action.kind = ScriptAction::Kind::Type;
            splitNameValue(option, takeValue(args, i, option), action);
        } else if (option == QLatin1String("--key")) {
            action.kind = ScriptAction::Kind::Key;
            splitNameValue(option, takeValue(args, i, option), action);
            bool ok = false;
            const int code = action.value.toInt(&ok);
            // toInt() reports text that is no number, or too large for an int, through ok, so
            // pressKey can convert the same text again without a check.
            if (!ok || code <= 0 || code > 255)
                fail(translate("zpchj-host",
                               "--key needs a key code from 1 to 255 (13 Enter, 38 Up, 40 Down), not \"%1\"")
                         .arg(action.value));
        } else if (option == QLatin1String("--click")) {
            action.kind = ScriptAction::Kind::Click;
            action.name = takeValue(args, i, option);
        } else if (option == QLatin1String("--dblclick")) {
            action.kind = ScriptAction::Kind::DblClick;
            action.name = takeValue(args, i, option);
        } else if (option == QLatin1String("--printer")) {
            action.kind = ScriptAction::Kind::Printer;
            action.name = QStringLiteral("Cb1");
            action.value = takeValue(args, i, option);
        } else if (option == QLatin1String("--answer")) {
            action.kind = ScriptAction::Kind::Answer;
            // Lower-cased here because runOne compares with "ok" exactly and takes everything else
            // as cancel.
            action.value = takeValue(args, i, option).toLower();
            if (action.value != QLatin1String("ok") && action.value != QLatin1String("cancel"))
                fail(translate("zpchj-host", "--answer takes ok or cancel, not \"%1\"").arg(action.value));
        } else if (option == QLatin1String("--box-screenshot")) {
            action.kind = ScriptAction::Kind::BoxScreenshot;
            action.value = takeValue(args, i, option);
        } else if (option == QLatin1String("--save-as")) {
            // A file named "cancel" is given as ./cancel.
            action.kind = ScriptAction::Kind::SaveAs;
            const QString value = takeValue(args, i, option);
            // The empty string is the mark for cancel that runOne looks for. A real name is made
            // absolute now, so that a change of the working directory during the run does not
            // redirect it.
            action.value = value.compare(u"cancel", Qt::CaseInsensitive) == 0 ? QString()
                                                                              : QFileInfo(value).absoluteFilePath();
        } else if (option == QLatin1String("--dump")) {
            action.kind = ScriptAction::Kind::Dump;
            action.value = takeValue(args, i, option);
        } else if (option == QLatin1String("--screenshot")) {
            action.kind = ScriptAction::Kind::Screenshot;
            action.value = takeValue(args, i, option);
        } else if (option == QLatin1String("--close")) {
            action.kind = ScriptAction::Kind::Close;
        } else if (rest) {
            // With a rest list, unknown arguments are handed back in their order, and the continue
            // keeps the preset Close action from being added for them. A value after an unknown
            // option lands there too, unless it is itself one of the options above.
            rest->append(option);
            continue;
        } else {
            fail(translate("zpchj-host", "unknown action \"%1\"").arg(option));
        }
        actions.push_back(action);
    }
    return actions;
}

namespace {

QJsonObject geometryOf(const Control &c, QJsonObject o)
{
    o.insert(QStringLiteral("left"), c.left());
    o.insert(QStringLiteral("top"), c.top());
    o.insert(QStringLiteral("width"), c.width());
    o.insert(QStringLiteral("height"), c.height());
    return o;
}

// Describes one control for the dump: visibility, then what its kind holds, then its place. A line
// returns early, because its two end points take the place of the rectangle that geometryOf adds
// for the others.
QJsonObject stateOf(const Control &c)
{
    QJsonObject o;
    o.insert(QStringLiteral("visible"), c.visible());
    if (c.kind() != Control::Kind::Shape && c.kind() != Control::Kind::Line)
        o.insert(QStringLiteral("enabled"), c.enabled());
    const auto items = [](const QStringList &list) { return QJsonArray::fromStringList(list); };
    switch (c.kind()) {
    case Control::Kind::TextBox: o.insert(QStringLiteral("text"), static_cast<const TextBox &>(c).text()); break;
    case Control::Kind::Label: o.insert(QStringLiteral("text"), static_cast<const Label &>(c).caption()); break;
    case Control::Kind::CheckBox:
        o.insert(QStringLiteral("text"), static_cast<const CheckBox &>(c).caption());
        // Only the value 1 counts as checked; any other value is written as false.
        o.insert(QStringLiteral("checked"), static_cast<const CheckBox &>(c).value() == 1);
        break;
    case Control::Kind::OptionButton:
        o.insert(QStringLiteral("text"), static_cast<const OptionButton &>(c).caption());
        o.insert(QStringLiteral("checked"), static_cast<const OptionButton &>(c).value());
        break;
    case Control::Kind::ComboBox:
        o.insert(QStringLiteral("index"), static_cast<const ComboBox &>(c).listIndex());
        o.insert(QStringLiteral("items"), items(static_cast<const ComboBox &>(c).items()));
        break;
    case Control::Kind::ListBox:
        o.insert(QStringLiteral("index"), static_cast<const ListBox &>(c).listIndex());
        o.insert(QStringLiteral("items"), items(static_cast<const ListBox &>(c).items()));
        break;
    case Control::Kind::Frame: o.insert(QStringLiteral("text"), static_cast<const Frame &>(c).caption()); break;
    case Control::Kind::CommandButton:
        o.insert(QStringLiteral("text"), static_cast<const CommandButton &>(c).caption());
        break;
    case Control::Kind::Line: {
        const TwipsLine e = static_cast<const LineControl &>(c).ends();
        o.insert(QStringLiteral("x1"), e.x1);
        o.insert(QStringLiteral("y1"), e.y1);
        o.insert(QStringLiteral("x2"), e.x2);
        o.insert(QStringLiteral("y2"), e.y2);
        return o;
    }
    case Control::Kind::PictureView: {
        const auto &view = static_cast<const PictureView &>(c);
        o.insert(QStringLiteral("pictureWidth"), view.pictureWidth());
        o.insert(QStringLiteral("pictureHeight"), view.pictureHeight());
        break;
    }
    case Control::Kind::PictureBox:
    case Control::Kind::Image:
    case Control::Kind::Shape: break;
    }
    return geometryOf(c, o);
}

// Delivers posted events and runs those already pending, so that work an action left for the event
// loop is done before the next action looks at the dialog.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Brings the dialog to the front and waits a moment for the window system
// to make it active, so that focus changes arrive as they do for a user.
void activate(Form &form)
{
    QWidget *w = form.widget();
    if (w->isActiveWindow())
        return;
    // The offscreen platform stacks no windows: it has no raise() and says so
    // on every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
    w->activateWindow();
    QElapsedTimer timer;
    timer.start();
    // Gives up after a second without an error, since some window systems never make the window
    // active; the focus is then checked by the dialog's own rules, in focusFor.
    while (!w->isActiveWindow() && timer.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns at once when nothing is pending, so without the pause this loop
        // would keep a processor busy.
        QThread::msleep(5);
    }
}

// After a key or click moved the Qt focus: make sure the dialog's focus
// rules followed it, even where the window system sent no focus event.
void followFocus(Form &form)
{
    QWidget *now = form.widget()->focusWidget();
    for (Control *c : form.controls())
        if (c->widget() == now && !c->hasFocus())
            c->setFocus();
}

// The text a key types when pressed without modifiers, hence lower-case letters. Keys that type
// nothing, such as the arrows, give an empty string.
QString keyText(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return QString(QChar(u'a' + (qtKey - Qt::Key_A)));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return QString(QChar(u'0' + (qtKey - Qt::Key_0)));
    switch (qtKey) {
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Backspace: return QString(QChar(8));
    default: return QString();
    }
}

void sendKey(QWidget *target, int qtKey, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    // sendEvent() runs the handlers before it returns, so the press may already have moved the
    // focus, or opened and closed another window, by the time the release is built.
    QApplication::sendEvent(target, &press);
    // The key comes up wherever the focus is by then.
    QWidget *now = QApplication::focusWidget();
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QApplication::sendEvent(now ? now : target, &release);
}

QWidget *mouseTarget(Control *c)
{
    // Scroll areas, a list box among them, receive the mouse on their viewport; the outer widget
    // is only the frame around it.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(c->widget()))
        return area->viewport();
    return c->widget();
}

void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButtons held)
{
    // Clicks land in the middle: a widget of 100 by 30 pixels is hit at (50, 15). For a list this
    // means the entry that happens to lie there, if there is one.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void click(Control *c, bool twice)
{
    QWidget *w = mouseTarget(c);
    // A press gives the focus to a control that takes it by click, before
    // the press itself arrives, as the window system does.
    if (c->widget()->focusPolicy() & Qt::ClickFocus)
        c->widget()->setFocus(Qt::MouseFocusReason);
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    // The held buttons are those still down after the event, which is why a release carries none
    // while the press carries the left one.
    sendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
    if (twice) {
        // Qt reports a double click as press, release, double click, release; the second press is
        // replaced by the double-click event, so the single-click handling runs first.
        sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

Control *controlFor(Form &form, const ScriptAction &action)
{
    Control *c = form.control(action.name);
    if (!c)
        fail(translate("zpchj-host", "the dialog has no control \"%1\"").arg(action.name));
    // Visibility is asked relative to the dialog, so a control inside a hidden frame is refused,
    // while the state of the dialog window itself does not matter.
    if (!c->widget()->isVisibleTo(form.widget()))
        fail(translate("zpchj-host", "\"%1\" is not shown").arg(action.name));
    return c;
}

void focusFor(Form &form, Control *c, const QString &name)
{
    activate(form);
    c->setFocus();
    // setFocus() returns nothing, so the outcome is read back; otherwise the keys that follow
    // would go to a control the user could not have reached.
    if (!c->hasFocus())
        fail(translate("zpchj-host", "\"%1\" cannot take the focus").arg(name));
}

void typeInto(Form &form, const ScriptAction &action)
{
    Control *c = controlFor(form, action);
    if (c->kind() != Control::Kind::TextBox)
        fail(translate("zpchj-host", "\"%1\" is not a text box").arg(action.name));
    focusFor(form, c, action.name);
    QWidget *w = c->widget();
    // Ctrl+A selects the old text, so the first character typed replaces it; the character 1 is
    // what that key combination types. With an empty value the Delete key below removes the
    // selection instead.
    sendKey(w, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    if (action.value.isEmpty()) {
        sendKey(w, Qt::Key_Delete, Qt::NoModifier, QString());
    } else {
        // Going by code points keeps a character outside the basic plane in one key event, where
        // UTF-16 units would split it into two halves.
        const QList<uint> codePoints = action.value.toUcs4();
        for (uint cp : codePoints) {
            const QString text = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
            // Characters outside the ranges below, Chinese ones for example, keep the unknown key
            // and are carried by the event's text alone. Both 'a' and 'A' give Key_A, and the
            // Shift modifier tells them apart.
            int key = Qt::Key_unknown;
            const char32_t ch = cp;
            if (ch >= U'a' && ch <= U'z')
                key = Qt::Key_A + int(ch - U'a');
            else if (ch >= U'A' && ch <= U'Z')
                key = Qt::Key_A + int(ch - U'A');
            else if (ch >= U'0' && ch <= U'9')
                key = Qt::Key_0 + int(ch - U'0');
            else if (ch == U' ')
                key = Qt::Key_Space;
            const Qt::KeyboardModifiers mods = (ch >= U'A' && ch <= U'Z') ? Qt::ShiftModifier : Qt::NoModifier;
            // A handler may move the focus away in mid-text, and the remaining characters are then
            // dropped rather than forced into a box the user has left. In an inactive window
            // focusWidget() cannot tell, so typing goes on.
            if (QApplication::focusWidget() == w || !form.widget()->isActiveWindow())
                sendKey(w, key, mods, text);
        }
    }
    // On to the next control, as the user does when done with a field.
    sendKey(w, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    followFocus(form);
}

void pressKey(Form &form, const ScriptAction &action)
{
    Control *c = controlFor(form, action);
    focusFor(form, c, action.name);
    const int code = action.value.toInt();
    // A number in 1..255 without a Qt key becomes Qt::Key_unknown and is still sent, with no text.
    // For 13 the event is Key_Return with "\r", for 40 it is Key_Down with no text.
    const int key = qtKeyFromVirtual(code);
    sendKey(c->widget(), key, Qt::NoModifier, keyText(key));
    followFocus(form);
}

void choosePrinter(Form &form, const ScriptAction &action)
{
    Control *c = controlFor(form, action);
    auto *list = dynamic_cast<ComboBox *>(c);
    if (!list)
        fail(translate("zpchj-host", "\"%1\" is not a drop-down list").arg(action.name));
    // The match is exact and against the entries as shown; among equal entries the first one wins.
    const int wanted = int(list->items().indexOf(action.value));
    if (wanted < 0)
        fail(translate("zpchj-host", "\"%1\" has no entry \"%2\" (entries: %3)")
                 .arg(action.name, action.value, list->items().join(QStringLiteral(", "))));
    focusFor(form, c, action.name);
    // Home goes to the first entry, so the number of Down presses equals the index: the third
    // entry, index 2, takes two. Using keys makes the list change step by step, as it does for a
    // user.
    sendKey(c->widget(), Qt::Key_Home, Qt::NoModifier, QString());
    for (int i = 0; i < wanted; ++i)
        sendKey(c->widget(), Qt::Key_Down, Qt::NoModifier, QString());
    // Checked afterwards because a handler may have changed the selection on the way, or the list
    // may have skipped an entry that cannot be chosen.
    if (list->listIndex() != wanted)
        fail(translate("zpchj-host", "could not choose \"%1\" in \"%2\"").arg(action.value, action.name));
}

void closeDialog(Form &form)
{
    // A dialog that has already closed is no error, so a script can end with --close whether or
    // not an earlier action shut the window.
    if (!form.isOpen())
        return;
    CommandButton *cancel = form.cancelButton();
    // The cancel button is preferred so that its click handler runs as for a user; the close box
    // is used when there is no such button, or when it is hidden or disabled.
    if (cancel && cancel->widget()->isVisibleTo(form.widget()) && cancel->widget()->isEnabled()) {
        activate(form);
        click(cancel, false);
    } else {
        form.widget()->close();  // the close box
    }
}

void writeFile(const QString &file, const QByteArray &data)
{
    const FileSizeSignalBlock noSignal;  // a file size limit fails the write, not the host
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure at any
    // of the three steps leaves an existing file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        fail(translate("zpchj-host", "cannot write \"%1\": %2").arg(file, out.errorString()));
}

void runOne(Form &form, const ScriptAction &action)
{
    using Kind = ScriptAction::Kind;
    // The other kinds work without an open dialog: answers only join a queue, a dump or screenshot
    // reads the form object, and closeDialog checks for itself.
    const bool needsOpen = action.kind == Kind::Type || action.kind == Kind::Key || action.kind == Kind::Click
        || action.kind == Kind::DblClick || action.kind == Kind::Printer;
    if (needsOpen && !form.isOpen())
        fail(translate("zpchj-host", "the dialog has already closed"));
    switch (action.kind) {
    case Kind::Type: typeInto(form, action); break;
    case Kind::Key: pressKey(form, action); break;
    case Kind::Click:
    case Kind::DblClick: {
        Control *c = controlFor(form, action);
        activate(form);
        click(c, action.kind == Kind::DblClick);
        followFocus(form);
        break;
    }
    case Kind::Printer: choosePrinter(form, action); break;
    case Kind::Answer:
        // Nothing appears yet; the answer waits for the next message box. For a box opened by a
        // click, --answer therefore stands before --click.
        MessageBox::queueAnswer(action.value == QLatin1String("ok") ? MessageBox::Answer::Ok
                                                                    : MessageBox::Answer::Cancel);
        break;
    case Kind::BoxScreenshot:
        // The picture is taken inside the box's own event loop, where no
        // failure can stop the run: a picture that cannot be written is
        // missing afterwards, and the box is answered all the same.
        MessageBox::queueShownAnswer(MessageBox::Answer::Ok, [file = action.value](QWidget &box) {
            const FileSizeSignalBlock noSignal;
            QSaveFile out(file);
            if (out.open(QIODevice::WriteOnly) && box.grab().save(&out, "PNG"))
                out.commit();
        });
        break;
    case Kind::SaveAs:
        FileQuestion::queueAnswer(action.value.isEmpty()
                                      ? FileQuestion::Answer{FileQuestion::Answer::Kind::Cancel}
                                      : FileQuestion::Answer{FileQuestion::Answer::Kind::File, action.value});
        break;
    case Kind::Dump: writeFile(action.value, QJsonDocument(dumpForm(form)).toJson(QJsonDocument::Indented)); break;
    case Kind::Screenshot: {
        // Grabs the widget's own rendering, not the screen, so windows lying over the dialog are
        // not in the picture.
        const QPixmap shot = form.widget()->grab();
        const FileSizeSignalBlock noSignal;
        QSaveFile out(action.value);
        if (!out.open(QIODevice::WriteOnly) || !shot.save(&out, "PNG") || !out.commit())
            fail(translate("zpchj-host", "cannot write the screenshot \"%1\"").arg(action.value));
        break;
    }
    case Kind::Close: closeDialog(form); break;
    }
    if (form.isOpen())
        settle();
}

}  // namespace

namespace {

// Runs actions from `next` on form. A window that an action opens (the
// preview window of 预览) takes the actions after it, until it closes; the
// rest then go on with the window below. Without a screen (or with
// LeftOpen::Close) a window still open after the last action is closed, so
// that the run ends.
bool runFrom(Form &form, const std::vector<ScriptAction> &actions, size_t &next, QString *error, bool nested,
             LeftOpen leftOpen)
{
    // The index is shared by reference between the nested calls, so an action run on an inner
    // window is not run again on the one below.
    while (next < actions.size()) {
        // An inner window that has closed hands the remaining actions back. The outermost call has
        // nobody to hand them to and goes on, so an action that needs an open dialog fails in
        // runOne.
        if (nested && !form.isOpen())
            return true;
        // Counted on before the action runs, because a window opened by that action starts from
        // this same index. In "--click A --dump f --close", where A opens a window, the dump and
        // the close apply to the new window.
        const ScriptAction &action = actions[next++];
        bool innerOk = true;
        // Called from within runOne when the action shows a window, so the inner run finishes
        // before the action does. It holds references to locals of this loop pass, which is why
        // the hook is cleared on both ways out.
        Form::setNextShownHook([&](Form &inner) {
            innerOk = runFrom(inner, actions, next, error, true, leftOpen);
            const bool unattended = leftOpen == LeftOpen::Close
                || QGuiApplication::platformName() == QLatin1String("offscreen");
            // A failed inner run closes its window in every mode, so the failure can get back to
            // the caller. After a successful one the window stays open for a person, unless nobody
            // is there to close it.
            if (inner.isOpen() && (!innerOk || (next >= actions.size() && unattended)))
                inner.close();
        });
        try {
            runOne(form, action);
        } catch (const std::exception &e) {
            Form::setNextShownHook(nullptr);
            if (error)
                *error = QString::fromStdString(e.what());
            return false;
        }
        Form::setNextShownHook(nullptr);
        // The inner run has already stored its message in error, so it is passed on untouched and
        // no further action runs.
        if (!innerOk)
            return false;
    }
    return true;
}

}  // namespace

// Stops at the first action that fails and returns false; error may be null, and is left alone
// when all goes well.
bool runScriptActions(Form &form, const std::vector<ScriptAction> &actions, QString *error, LeftOpen leftOpen)
{
    size_t next = 0;
    return runFrom(form, actions, next, error, false, leftOpen);
}

QJsonObject dumpForm(const Form &form)
{
    QJsonObject all;
    // Full names are the keys, and inserting an existing key replaces its value, so two controls
    // with the same full name would leave only the later one in the dump.
    for (const Control *c : form.controls())
        all.insert(c->fullName(), stateOf(*c));
    QJsonObject window;
    window.insert(QStringLiteral("caption"), form.caption());
    window.insert(QStringLiteral("left"), form.left());
    window.insert(QStringLiteral("top"), form.top());
    // Added last, so the window's entry would win over a control of that name.
    all.insert(QStringLiteral("_window"), window);
    return all;
}

}  // namespace zpchj::forms
