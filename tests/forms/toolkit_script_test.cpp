// SPDX-License-Identifier: Apache-2.0
// The host driver's scripted actions on a small dialog: each action goes
// through real events, the dump shows every control's state.

#include "core/runtime_error.h"
#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zpchj::forms;

namespace {

// A small dialog whose handlers append to log, so a test can compare the order of events as well
// as their effect. The handlers capture this, so the object must stay where it was built.
struct ScriptDialog {
    ScriptDialog()
    {
        form.setCaption(QStringLiteral("发票清单打印"));
        form.setClientSize(7725, 4380);
        for (int i = 0; i < 2; ++i) {
            // The name and index together are what a script writes as T1(0) or T1(1). The second
            // box sits at 840 + 360 = 1200, the top that the dump test expects.
            header[i] = form.addTextBox({"T1", i}, {1680, 840 + 360.0 * i, 4125, 250});
            header[i]->setMaxLength(5);
        }
        header[0]->onChange([this] { log << QStringLiteral("T1(0).change:") + header[0]->text(); });
        header[0]->onLostFocus([this] { log << QStringLiteral("T1(0).lost"); });
        // Logs the key code before moving the focus, so the keyup entry comes ahead of whatever
        // the focus change causes.
        header[1]->onKeyUp([this](int code, int) {
            log << QStringLiteral("T1(1).keyup:%1").arg(code);
            if (code == keys::kUp)
                header[0]->setFocus();
        });
        title = form.addLabel("Lb1", {720, 120, 6375, 495});
        title->setCaption(QStringLiteral("销售货物或者提供应税劳务清单"));
        full = form.addOptionButton({"Op", 1}, {6360, 3120, 975, 255});
        full->setCaption(QStringLiteral("全打"));
        settings = form.addFrame("F2", {1080, 2640, 4215, 735});
        settings->setCaption(QStringLiteral("打印设置"));
        // Hidden until Cm1 is clicked; a script that wants the printer list has to click Cm1
        // first.
        settings->setVisible(false);
        // Being a child of the frame, the list is out of sight while the frame is hidden, although
        // its own visible flag stays true.
        printers = form.addComboBox("Cb1", {120, 240, 2655, 315}, settings);
        for (const char *p : {"无", "PDF", "Office"})
            printers->addItem(QString::fromUtf8(p));
        printers->setListIndex(0);
        rule = form.addLine({"Ln", 0}, {360, 2640, 7440, 2640});
        toggle = form.addCommandButton("Cm1", {360, 3840, 975, 300});
        toggle->setCaption(QStringLiteral("打印设置"));
        toggle->onClick([this] { settings->setVisible(!settings->visible()); });
        print = form.addCommandButton("Cm2", {6840, 960, 615, 375});
        print->setCaption(QStringLiteral("打印"));
        // Nothing is printed here: the answer given to the box is only logged, which shows the
        // order in which queued answers are used up.
        print->onClick([this] {
            const auto a = MessageBox::show(QStringLiteral("发票清单"), QStringLiteral("确认打印发票清单--"));
            log << QStringLiteral("confirm:")
                    + (a == MessageBox::Answer::Ok ? QStringLiteral("ok") : QStringLiteral("cancel"));
        });
        quit = form.addCommandButton("Cm3", {6000, 960, 615, 375});
        quit->setCaption(QStringLiteral("退出"));
        // This makes Cm3 the button whose handler the --close action runs.
        quit->setCancel(true);
        quit->onClick([this] { form.close(); });
        form.onUnload([this] { log << QStringLiteral("unload"); });
    }

    // Runs the command-line actions on the shown dialog; closes it afterwards.
    bool run(const QStringList &args, QString *error)
    {
        // Parsed before the dialog is shown, so malformed arguments throw out of run() without
        // opening anything.
        const auto actions = parseScriptActions(args);
        bool ok = false;
        // The hook must be set before showModal(), which does not return until the dialog has
        // closed. For the same reason the hook can capture ok, actions and error by reference.
        Form::setNextShownHook([&](Form &f) {
            ok = runScriptActions(f, actions, error);
            // Ends the modal loop even when the script failed or had no --close. After a script
            // that did close the dialog, this must not cause a second unload.
            f.close();
        });
        form.showModal();
        return ok;
    }

    Form form{QStringLiteral("fpqddy1")};
    TextBox *header[2];
    Label *title;
    OptionButton *full;
    Frame *settings;
    ComboBox *printers;
    LineControl *rule;
    CommandButton *toggle, *print, *quit;
    QStringList log;
};

class ToolkitScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is built, so this comes ahead of each
        // ScriptDialog.
        ensureDialogApplication();
        // The queue, the log and the fallback answer are static and outlive a test; left alone, an
        // unused answer would go to the next test's box.
        MessageBox::clearQueue();
        MessageBox::clearLog();
        MessageBox::setFallbackAnswer(std::nullopt);
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(ToolkitScript, TypeKeyClickAndAnswerGoThroughTheDialogsEvents)
{
    ScriptDialog d;
    QString error;
    // Each --answer stands before the click that opens its box, because the box is modal and the
    // answer has to be waiting by then. The text typed has eight characters, and the box takes the
    // first five.
    const bool ok = d.run({"--type", "T1(0)=上海浦东新区公司", "--key", "T1(1)=38", "--type", "T1(0)=", "--answer",
                           "cancel", "--click", "Cm2", "--answer", "ok", "--click", "Cm2", "--close"},
                          &error);
    ASSERT_TRUE(ok) << error.toStdString();
    // Typing is cut at five characters; each keystroke is a change; Tab on
    // leaves the box, and the Tab key comes up in the next box (as on the
    // desktop); Up in T1(1) goes back; an empty text clears the box.
    const QStringList expected = {
        "T1(0).change:上",
        "T1(0).change:上海",
        "T1(0).change:上海浦",
        "T1(0).change:上海浦东",
        "T1(0).change:上海浦东新",
        "T1(0).lost",
        "T1(1).keyup:9",
        "T1(1).keyup:38",
        "T1(0).change:",
        "T1(0).lost",
        "T1(1).keyup:9",
        "confirm:cancel",
        "confirm:ok",
        "unload",
    };
    EXPECT_EQ(d.log, expected) << d.log.join(u' ').toStdString();
    // Both boxes are recorded, the cancelled one included.
    EXPECT_EQ(MessageBox::log().size(), 2u);
}

// --box-screenshot: the box is really shown (the fallback answer would
// have answered it unseen), its picture saved, and it is answered 确定; the
// answers queued after it come after it.
TEST_F(ToolkitScript, ABoxScreenshotShowsTheBoxSavesItsPictureAndAnswersOk)
{
    // Cancel is the opposite of what the screenshot action answers, so a box answered by the
    // fallback would log confirm:cancel first and fail the test.
    MessageBox::setFallbackAnswer(MessageBox::Answer::Cancel);
    ScriptDialog d;
    QString error;
    // Two boxes open. The first is taken by --box-screenshot and answered ok; the second gets the
    // queued cancel.
    ASSERT_TRUE(d.run(
        {"--box-screenshot", path("box.png"), "--answer", "cancel", "--click", "Cm2", "--click", "Cm2", "--close"},
        &error))
        << error.toStdString();
    MessageBox::setFallbackAnswer(std::nullopt);
    EXPECT_EQ(d.log.filter(QStringLiteral("confirm:")), (QStringList{"confirm:ok", "confirm:cancel"}));
    const QImage shot(path("box.png"));
    ASSERT_FALSE(shot.isNull());
    // The bounds are loose because the exact size of a message box depends on fonts and style.
    EXPECT_GT(shot.width(), 100);
    EXPECT_GT(shot.height(), 50);
}

TEST_F(ToolkitScript, PrinterIsChosenWithTheKeyboardInTheShownList)
{
    ScriptDialog d;
    int clicks = 0;
    d.printers->onClick([&] { ++clicks; });
    QString error;
    // Cm1 comes first to show the frame that holds the list. There is no --close, so run() closes
    // the dialog.
    ASSERT_TRUE(d.run({"--click", "Cm1", "--printer", "Office", "--dump", path("state.json")}, &error))
        << error.toStdString();
    EXPECT_EQ(d.printers->text(), QStringLiteral("Office"));
    // A lower bound, which leaves open how many clicks the keyboard steps from 无 to Office raise.
    EXPECT_GE(clicks, 1);
}

TEST_F(ToolkitScript, DumpHoldsEveryControlWithTheFieldsThatApply)
{
    ScriptDialog d;
    // Text with markup, to check that the dump holds it literally.
    d.header[1]->setText(QStringLiteral("<b>"));
    QString error;
    ASSERT_TRUE(d.run({"--dump", path("state.json"), "--screenshot", path("shot.png")}, &error)) << error.toStdString();
    QFile file(path("state.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject dump = QJsonDocument::fromJson(file.readAll()).object();

    const QJsonObject t11 = dump.value("T1(1)").toObject();
    EXPECT_EQ(t11.value("text").toString(), QStringLiteral("<b>"));
    // The default passed to toBool() is the opposite of the expected value here and below, so a
    // missing field fails the check instead of passing by default.
    EXPECT_EQ(t11.value("visible").toBool(false), true);
    EXPECT_EQ(t11.value("enabled").toBool(false), true);
    EXPECT_EQ(t11.value("left").toDouble(), 1680);
    EXPECT_EQ(t11.value("top").toDouble(), 1200);
    EXPECT_EQ(t11.value("width").toDouble(), 4125);
    EXPECT_EQ(t11.value("height").toDouble(), 250);
    // Fields that do not apply to a control are left out rather than written as false; a text box
    // has no checked state.
    EXPECT_FALSE(t11.contains("checked"));

    EXPECT_EQ(dump.value("Lb1").toObject().value("text").toString(), QStringLiteral("销售货物或者提供应税劳务清单"));
    EXPECT_EQ(dump.value("Op(1)").toObject().value("checked").toBool(true), false);
    EXPECT_EQ(dump.value("F2").toObject().value("visible").toBool(true), false);
    // The list inside the hidden frame keeps its own visible flag.
    const QJsonObject cb1 = dump.value("Cb1").toObject();
    EXPECT_EQ(cb1.value("visible").toBool(false), true);
    EXPECT_EQ(cb1.value("index").toInt(), 0);
    EXPECT_EQ(cb1.value("items").toArray(), (QJsonArray{"无", "PDF", "Office"}));
    EXPECT_EQ(cb1.value("left").toDouble(), 120);
    const QJsonObject ln0 = dump.value("Ln(0)").toObject();
    EXPECT_EQ(ln0.value("x1").toDouble(), 360);
    EXPECT_EQ(ln0.value("x2").toDouble(), 7440);
    EXPECT_EQ(ln0.value("y2").toDouble(), 2640);
    // A line is described by its end points and has no enabled field.
    EXPECT_FALSE(ln0.contains("enabled"));
    EXPECT_EQ(dump.value("Cm3").toObject().value("text").toString(), QStringLiteral("退出"));

    const QJsonObject window = dump.value("_window").toObject();
    EXPECT_EQ(window.value("caption").toString(), QStringLiteral("发票清单打印"));
    // Only the presence of the position is checked, since where the window lands depends on the
    // desktop.
    EXPECT_TRUE(window.contains("left"));
    EXPECT_TRUE(window.contains("top"));

    const QImage shot(path("shot.png"));
    EXPECT_EQ(shot.width(), 515);  // 7725 twips at 15 twips a pixel
}

TEST_F(ToolkitScript, CloseRunsTheCancelButtonsHandler)
{
    ScriptDialog d;
    int quitClicks = 0;
    d.quit->onClick([&] {
        ++quitClicks;
        d.form.close();
    });
    QString error;
    // A dump and a second --close are both accepted after the dialog has closed, unlike a click,
    // which the failure cases below expect to be refused.
    ASSERT_TRUE(d.run({"--close", "--dump", path("after.json"), "--close"}, &error)) << error.toStdString();
    // Neither the second --close nor the close() in run() may press the button again.
    EXPECT_EQ(quitClicks, 1);
    EXPECT_TRUE(QFile::exists(path("after.json")));
    EXPECT_EQ(d.log.count(QStringLiteral("unload")), 1);
}

// message is the start of the expected error text, not the whole of it, so further detail may
// follow.
struct FailureCase {
    QStringList args;
    const char *message;
};

TEST_F(ToolkitScript, FailingActionStopsTheScriptWithAClearMessage)
{
    // The Cb1 case shows that visibility is checked before the kind of control: Cb1 is no text box
    // either, but its frame is hidden, so the error is about not being shown. Lb1 is visible and
    // gets as far as the kind check.
    const FailureCase cases[] = {
        {{"--click", "Cm9"}, "the dialog has no control \"Cm9\""},
        {{"--type", "Cb1=x"}, "\"Cb1\" is not shown"},
        {{"--type", "Lb1=x"}, "\"Lb1\" is not a text box"},
        {{"--click", "Cm1", "--printer", "Canon"}, "\"Cb1\" has no entry \"Canon\" (entries: 无, PDF, Office)"},
        {{"--close", "--click", "Cm2"}, "the dialog has already closed"},
        {{"--dump", "/nonexistent-folder/x.json"}, "cannot write \"/nonexistent-folder/x.json\""},
    };
    for (const FailureCase &c : cases) {
        // Each case needs a fresh dialog, because run() leaves the previous one closed.
        ScriptDialog d;
        QString error;
        EXPECT_FALSE(d.run(c.args, &error)) << c.message;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

TEST_F(ToolkitScript, MalformedActionsAreRefused)
{
    const FailureCase cases[] = {
        {{"--type"}, "--type needs a value"},
        {{"--type", "T1(0)"}, "--type takes NAME=VALUE, not \"T1(0)\""},
        {{"--key", "T1(0)=Enter"}, "--key needs a key code from 1 to 255"},
        {{"--answer", "yes"}, "--answer takes ok or cancel, not \"yes\""},
        {{"--frobnicate"}, "unknown action \"--frobnicate\""},
    };
    for (const FailureCase &c : cases) {
        try {
            parseScriptActions(c.args);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.message;
        } catch (const zpchj::RuntimeError &e) {
            EXPECT_EQ(e.number(), zpchj::errors::kInvalidArgument);
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.message))) << e.what();
        }
    }
    // Given a second argument, the parser hands back what it does not know instead of throwing as
    // it does for --frobnicate. Both --payee and its value x end up in rest, in their original
    // order, and only --close becomes an action.
    QStringList rest;
    const auto actions = parseScriptActions({"--payee", "x", "--close"}, &rest);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Close);
    EXPECT_EQ(rest, (QStringList{"--payee", "x"}));
}

}  // namespace
