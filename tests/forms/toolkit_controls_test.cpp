// SPDX-License-Identifier: Apache-2.0
// Properties and events of the single controls, without showing a dialog.

#include "core/runtime_error.h"
#include "fonts/font_mapping.h"
#include "forms/dialog_toolkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zpchj::forms;

namespace {

// Each test gets a new form, so control names such as Tskr and Li1 can be reused from test to
// test. The message box's queue, log and fallback answer are reached through static calls and
// outlive the form, which is why SetUp resets them before the test body runs.
class ToolkitControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureDialogApplication();
        MessageBox::clearQueue();
        MessageBox::clearLog();
        // With neither a queued answer nor a fallback, MessageBox::show opens a real box and
        // waits. A fallback left over from an earlier test would answer in its place, and the
        // tests that press the real buttons would find no box.
        MessageBox::setFallbackAnswer(std::nullopt);
    }
    Form form{QStringLiteral("test")};
};

// Four assignments, three changes. The first text has 13 characters and is cut to its first nine;
// the second is those same nine, so the comparison that decides on a change must be made with the
// text after the cut. Clearing the box and setting abc each count as a change.
TEST_F(ToolkitControls, TextFromCodeIsCutToTheLimitAndRaisesChangeEveryTime)
{
    TextBox *box = form.addTextBox("Tsk", {1080, 2200, 1780, 200});
    box->setMaxLength(9);
    QStringList seen;
    // The handler reads the box back instead of taking the text as an argument, so the list also
    // shows that the cut is finished by the time the handler runs.
    box->onChange([&] { seen << box->text(); });

    box->setText(QStringLiteral("上海浦东新区张江高科技园区"));
    box->setText(QStringLiteral("上海浦东新区张江高"));  // the same nine: no change
    box->setText(QString());
    box->setText(QStringLiteral("abc"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("上海浦东新区张江高"), QString(), QStringLiteral("abc")}));
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
}

// The second box is written from inside the first box's change handler, and its own handler runs
// there and then, nested in the outer one. The payee has 12 characters without its outer spaces;
// the stub keeps the first nine of them.
TEST_F(ToolkitControls, ChangeHandlerWritingAnotherBoxRunsThatBoxsChangeToo)
{
    TextBox *payee = form.addTextBox("Tskr", {4020, 1208, 4605, 250});
    TextBox *stub = form.addTextBox("Tsk", {1080, 2200, 1780, 200});
    // The two limits differ: the 16 characters with spaces fit the payee's 30, so the cut seen in
    // the log can come only from the stub's limit of nine.
    payee->setMaxLength(30);
    stub->setMaxLength(9);
    QStringList log;
    payee->onChange([&] {
        log << QStringLiteral("Tskr");
        stub->setText(payee->text().trimmed());
    });
    stub->onChange([&] { log << QStringLiteral("Tsk:") + stub->text(); });
    payee->setText(QStringLiteral("  中国工商银行股份有限公司  "));
    EXPECT_EQ(log, (QStringList{QStringLiteral("Tskr"), QStringLiteral("Tsk:中国工商银行股份有")}));
}

// A handler that throws costs its own remaining steps only: the control
// keeps working, the steps before the throw stand, and the next event runs
// the handler again.
TEST_F(ToolkitControls, AHandlerThatThrowsLeavesTheControlsWorking)
{
    TextBox *payee = form.addTextBox("Tskr", {4020, 1208, 4605, 250});
    TextBox *stub = form.addTextBox("Tsk", {1080, 2200, 1780, 200});
    int changes = 0;
    // The copy comes before the throw, so a stub holding the new text shows that work done ahead
    // of an exception is not rolled back.
    payee->onChange([&] {
        ++changes;
        stub->setText(payee->text());
        throw std::runtime_error("after the stub's copy");
    });
    int keysDown = 0;
    // This handler runs before the box takes the key, so its exception must not swallow the
    // character: A and B are still expected in the text.
    payee->onKeyDown([&](int, int) {
        ++keysDown;
        throw std::runtime_error("before the key reaches the box");
    });
    payee->setText(QStringLiteral("上海"));
    EXPECT_EQ(payee->text(), QStringLiteral("上海"));
    EXPECT_EQ(stub->text(), QStringLiteral("上海"));
    // Typing still lands in the box, and every key runs both handlers.
    QTest::keyClicks(payee->widget(), QStringLiteral("AB"));
    EXPECT_EQ(payee->text(), QStringLiteral("上海AB"));
    EXPECT_EQ(stub->text(), QStringLiteral("上海AB"));
    EXPECT_EQ(keysDown, 2);
    // One change comes from setText and one from each of the two typed characters. The key handler
    // counts 2, since setting the text from code presses no key.
    EXPECT_EQ(changes, 3);

    CheckBox *option = form.addCheckBox("Ch1", {120, 240, 975, 255});
    int clicks = 0;
    // The option's handler throws the toolkit's own error type, where the text boxes used a
    // standard exception; neither may escape from the call that raised the event. Going from 0 to
    // 1 and back to 0 gives two clicks, and the new value stands both times.
    option->onClick([&] {
        ++clicks;
        throw zpchj::RuntimeError(zpchj::errors::kInvalidArgument, "a failing option rule");
    });
    option->setValue(1);
    option->setValue(0);
    EXPECT_EQ(option->value(), 0);
    EXPECT_EQ(clicks, 2);
}

// The limit and the lock act on typing in different ways: a full box refuses the surplus keys, a
// locked one takes no key but still accepts text from code.
TEST_F(ToolkitControls, TypedTextStopsAtTheLimitAndALockedBoxTakesNoTyping)
{
    TextBox *shift = form.addTextBox("Tt", {3720, 240, 380, 200});
    shift->setMaxLength(4);
    int changes = 0;
    shift->onChange([&] { ++changes; });
    QTest::keyClicks(shift->widget(), QStringLiteral("-12345"));
    EXPECT_EQ(shift->text(), QStringLiteral("-123"));
    // Six keys are sent and four fit. The keys 4 and 5 leave the text at -123, and a key that
    // alters nothing raises no change.
    EXPECT_EQ(changes, 4);

    TextBox *stub = form.addTextBox("Tje", {1080, 2622, 1575, 200});
    stub->setLocked(true);
    QTest::keyClicks(stub->widget(), QStringLiteral("99"));
    EXPECT_EQ(stub->text(), QString());
    stub->setText(QStringLiteral("1234.50"));
    EXPECT_EQ(stub->text(), QStringLiteral("1234.50"));
}

// A character beyond the Basic Multilingual Plane (𠀀, CJK Extension B) is
// two 16-bit units; the limits count it once, and no cut leaves half of it.
TEST_F(ToolkitControls, LimitsCountCharactersAndNeverCutOneInHalf)
{
    const QString ext = QStringLiteral("𠀀");
    TextBox *payee = form.addTextBox("Tskr", {4020, 1208, 4605, 250});
    payee->setMaxLength(30);
    // 30 characters but 31 UTF-16 units: a limit counted in units would drop the last character or
    // split its surrogate pair.
    const QString thirty = QString(29, QChar(u'中')) + ext;
    payee->setText(thirty);
    EXPECT_EQ(payee->text(), thirty);
    // One character over the limit. The pair at the end goes as a whole, leaving the 30 ordinary
    // characters.
    payee->setText(QString(30, QChar(u'中')) + ext);
    EXPECT_EQ(payee->text(), QString(30, QChar(u'中')));

    TextBox *drawer = form.addTextBox("T1(5)", {6600, 3960, 645, 250});
    drawer->setMaxLength(5);
    struct Case {
        QString set, kept;
    };
    // With a limit of five, the rows cover a pair that just fits as the fifth character, a pair
    // that is the sixth and goes, seven pairs cut to five (ten units), and two pairs of which the
    // first fits and the second does not.
    const Case cases[] = {
        {QStringLiteral("王王王王") + ext, QStringLiteral("王王王王") + ext},
        {QStringLiteral("王王王王王") + ext, QStringLiteral("王王王王王")},
        {ext + ext + ext + ext + ext + ext + ext, ext + ext + ext + ext + ext},
        {QStringLiteral("王王王王") + ext + ext, QStringLiteral("王王王王") + ext},
    };
    for (const Case &c : cases) {
        drawer->setText(c.set);
        EXPECT_EQ(drawer->text(), c.kept) << c.set.toStdString();
        // A lone surrogate makes a string invalid UTF-16, so this catches a cut through the middle
        // of a pair.
        EXPECT_TRUE(drawer->text().isValidUtf16()) << c.set.toStdString();
    }

    // Typed or pasted: what does not fit is taken off where it went in, a
    // whole character at a time, and a box left as it was reports no change.
    int changes = 0;
    drawer->onChange([&] { ++changes; });
    auto *edit = static_cast<QLineEdit *>(drawer->widget());
    drawer->setText(QStringLiteral("王王王"));
    edit->setCursorPosition(1);
    // The box holds three characters and has room for two more. Of the three inserted, the last is
    // taken off at the insertion point, and the two characters already standing after the caret
    // stay.
    edit->insert(ext + ext + ext);
    EXPECT_EQ(drawer->text(), QStringLiteral("王") + ext + ext + QStringLiteral("王王"));
    // QLineEdit counts positions in UTF-16 units: 1 before the insertion plus two pairs of 2 units
    // each gives 5.
    EXPECT_EQ(edit->cursorPosition(), 5);
    // One change for the three characters set from code and one for the insertion; taking off the
    // surplus does not add a third.
    EXPECT_EQ(changes, 2);
    // The box is full now, so the inserted character is removed again and the count of changes
    // stays at 2.
    edit->insert(ext);
    EXPECT_EQ(drawer->text(), QStringLiteral("王") + ext + ext + QStringLiteral("王王"));
    EXPECT_EQ(changes, 2);
    // The position is the length in units, 7 here for five characters. Backspace then frees room
    // for one character, so of the two inserted next the a stays and the pair is dropped whole.
    edit->setCursorPosition(int(edit->text().size()));
    edit->backspace();
    edit->insert(QStringLiteral("a") + ext);
    EXPECT_EQ(drawer->text(), QStringLiteral("王") + ext + ext + QStringLiteral("王a"));
    EXPECT_TRUE(drawer->text().isValidUtf16());
}

// Start and length are clamped to the text and not rejected. With six characters, a length of 100
// from position 0 selects 6, and a start of 99 becomes 6, after the last character, with nothing
// selected.
TEST_F(ToolkitControls, SelectionInCharacters)
{
    TextBox *box = form.addTextBox("Tskr", {0, 0, 3000, 250});
    box->setText(QStringLiteral("北京市朝阳区"));
    box->setSelStart(0);
    box->setSelLength(100);
    EXPECT_EQ(box->selStart(), 0);
    EXPECT_EQ(box->selLength(), 6);
    box->setSelStart(2);
    box->setSelLength(2);
    EXPECT_EQ(box->selText(), QStringLiteral("市朝"));
    box->setSelStart(99);
    EXPECT_EQ(box->selStart(), 6);
    EXPECT_EQ(box->selLength(), 0);
}

// A value set from code raises click like a user's press, but only if it differs from the current
// one. The first setValue(1) comes before the handler is attached and is therefore not in the
// list.
TEST_F(ToolkitControls, CheckBoxValueFromCodeRaisesClickWhenItChanges)
{
    CheckBox *stub = form.addCheckBox("Ch1", {120, 240, 975, 255});
    stub->setValue(1);
    std::vector<int> clicks;
    stub->onClick([&] { clicks.push_back(stub->value()); });
    stub->setValue(1);  // unchanged
    stub->setValue(0);
    stub->setEnabled(false);
    stub->setValue(1);  // disabled boxes still take values from code
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));
    // A rejected value leaves the box as it was and raises no click: the mouse click further down
    // turns the 1 set before into 0, and the list grows by that one entry.
    EXPECT_THROW(stub->setValue(2), zpchj::RuntimeError);
    try {
        stub->setValue(-1);
    } catch (const zpchj::RuntimeError &e) {
        EXPECT_EQ(e.number(), zpchj::errors::kInvalidArgument);
    }

    stub->setEnabled(true);
    form.widget()->show();
    QTest::mouseClick(stub->widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, 0}));
    form.widget()->hide();
}

// Setting one button clears the other in the same container, and the button that is cleared raises
// no click. The two entries in the log therefore belong to the buttons that were switched on, one
// from code and one by mouse.
TEST_F(ToolkitControls, OptionButtonsInOneContainerFormAGroup)
{
    OptionButton *overlay = form.addOptionButton({"Op", 0}, {6360, 2760, 855, 255});
    OptionButton *full = form.addOptionButton({"Op", 1}, {6360, 3120, 975, 255});
    // The handlers are attached after this, so the starting choice does not appear in the log.
    overlay->setValue(true);
    QStringList clicks;
    overlay->onClick([&] { clicks << QStringLiteral("Op(0)"); });
    full->onClick([&] { clicks << QStringLiteral("Op(1)"); });
    full->setValue(true);
    EXPECT_TRUE(full->value());
    EXPECT_FALSE(overlay->value());
    form.widget()->show();
    QTest::mouseClick(overlay->widget(), Qt::LeftButton);
    form.widget()->hide();
    EXPECT_TRUE(overlay->value());
    EXPECT_FALSE(full->value());
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("Op(1)"), QStringLiteral("Op(0)")}));
    // The upper bound is the highest index in the control array, not the number of controls: 1 for
    // indexes 0 and 1. A name without an array gives -1, so a loop from 0 to the bound runs zero
    // times.
    EXPECT_EQ(form.upperBound(QStringLiteral("Op")), 1);
    EXPECT_EQ(form.upperBound(QStringLiteral("Ch")), -1);
}

// Text set from code selects an entry only on an exact match, including case: PDF is entry 1 and
// pdf entry 3, and the beginning HP does not find HP LaserJet.
TEST_F(ToolkitControls, DropDownSelectsOnlyItsOwnEntries)
{
    ComboBox *printers = form.addComboBox("Cb1", {120, 240, 2655, 315});
    EXPECT_EQ(printers->listIndex(), -1);
    for (const char *name : {"无", "PDF", "HP LaserJet", "pdf"})
        printers->addItem(QString::fromUtf8(name));
    struct Case {
        const char *text;
        int index;
    };
    // The misses follow rows that did select something, so their -1 shows that an unknown text
    // clears the earlier selection and does not leave it standing.
    const Case cases[] = {{"PDF", 1}, {"pdf", 3}, {"HP", -1}, {"HP LaserJet", 2}, {"", -1}, {"无", 0}};
    for (const Case &c : cases) {
        printers->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(printers->listIndex(), c.index) << c.text;
        EXPECT_EQ(printers->text(), c.index < 0 ? QString() : QString::fromUtf8(c.text));
    }
    // Four entries have indexes 0 to 3, so 4 is just past the end. It clears the selection, which
    // was on entry 0 after the last row of the table, and raises no error.
    printers->setListIndex(4);
    EXPECT_EQ(printers->listIndex(), -1);
    printers->setListIndex(2);
    EXPECT_EQ(printers->text(), QStringLiteral("HP LaserJet"));
    EXPECT_EQ(printers->listCount(), 4);
    EXPECT_EQ(printers->list(9), QString());
}

// Mouse positions reach the handlers in twips measured from the control's outer edge, and on a
// press the row is selected before the handler runs, so a handler can read listIndex to learn
// which row was pressed.
TEST_F(ToolkitControls, ListBoxReportsThePointerInTwipsAfterSelecting)
{
    ListBox *pick = form.addListBox("Li1", {4560, 2280, 735, 420});
    pick->addItem(QString());
    pick->addItem(QStringLiteral("货款"));
    std::vector<double> moves;
    // Neither a row nor the -1 of an empty selection, so a handler that never ran cannot pass for
    // one that saw no selection.
    int selectedAtPress = -2;
    pick->onMouseMove([&](int, int, double, double y) { moves.push_back(y); });
    pick->onMouseDown([&](int button, int, double, double) {
        EXPECT_EQ(button, kLeftButton);
        selectedAtPress = pick->listIndex();
    });
    form.widget()->show();
    auto *list = static_cast<QListWidget *>(pick->widget());
    QWidget *viewport = list->viewport();
    // The row's centre is in viewport coordinates, and the events below go to the viewport as
    // well, because that is the child widget in which a Qt item view receives its mouse events.
    const QPoint atSecond = list->visualItemRect(list->item(1)).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(atSecond), viewport->mapToGlobal(QPointF(atSecond)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, atSecond);
    ASSERT_FALSE(moves.empty());
    // The y of the pointer from the top of the list box, border included.
    const double expected = (atSecond.y() + viewport->pos().y()) * screenTwipsPerPixelY();
    EXPECT_DOUBLE_EQ(moves.back(), expected);
    EXPECT_EQ(selectedAtPress, 1);
    EXPECT_EQ(pick->text(), QStringLiteral("货款"));
    form.widget()->hide();
}

// A list that leaves the choice to its handlers: a press, a drag or a
// double-click on a row selects nothing by itself; the handlers still get
// every event, and what they select stands.
TEST_F(ToolkitControls, ListBoxWithoutPointerSelectionLeavesTheChoiceToItsHandlers)
{
    ListBox *pick = form.addListBox("Li1", {4560, 2280, 735, 420});
    pick->addItem(QString());
    pick->addItem(QStringLiteral("货款"));
    // Switches off the row selection Qt makes on a press; the default setting is the one the
    // preceding test relies on.
    pick->setSelectsUnderPointer(false);
    EXPECT_FALSE(pick->selectsUnderPointer());
    QStringList seen;
    pick->onMouseDown([&](int, int, double, double) { seen << QStringLiteral("down:%1").arg(pick->listIndex()); });
    pick->onMouseUp([&](int, int, double, double) { seen << QStringLiteral("up:%1").arg(pick->listIndex()); });
    pick->onDblClick([&] { seen << QStringLiteral("dbl:%1").arg(pick->listIndex()); });
    form.widget()->show();
    auto *list = static_cast<QListWidget *>(pick->widget());
    QWidget *viewport = list->viewport();
    const QPoint first = list->visualItemRect(list->item(0)).center();
    const QPoint second = list->visualItemRect(list->item(1)).center();

    // Both kinds of click land on the second row while nothing is selected, so a row selected by
    // the pointer would show as 1 in the log or in listIndex.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(pick->listIndex(), -1);
    EXPECT_EQ(seen.first(), QStringLiteral("down:-1"));
    EXPECT_TRUE(seen.contains(QStringLiteral("dbl:-1"))) << seen.join(u' ').toStdString();

    // Selecting from code still works in this mode. The drag then goes from row 0 to row 1 with
    // the button held, a movement that would carry the selection along in an ordinary list; it has
    // to stay on row 0, whose text is empty.
    pick->setListIndex(0);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, first);
    // In a Qt move event the button argument is NoButton, since no button changed state; the held
    // left button, which makes this a drag, is passed in the set of buttons after it.
    QMouseEvent drag(QEvent::MouseMove, QPointF(second), viewport->mapToGlobal(QPointF(second)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(pick->listIndex(), 0);
    EXPECT_EQ(pick->text(), QString());
    form.widget()->hide();
}

// The visible and enabled properties give the control's own setting, while Qt's isVisible and
// isEnabled also take the parents into account. Code that reads them as state gets the value it
// set, whatever the frame or the dialog is doing.
TEST_F(ToolkitControls, VisibleIsTheControlsOwnFlag)
{
    Frame *settings = form.addFrame("F2", {4920, 2400, 4215, 735});
    ComboBox *printers = form.addComboBox("Cb1", {120, 240, 2655, 315}, settings);
    Label *hidden = form.addLabel("Label18", {5040, 2160, 3495, 975});
    hidden->setCaption(QStringLiteral("TARVO"));
    hidden->setVisible(false);
    settings->setVisible(false);

    // Neither the dialog nor the frame is on screen, yet the list's own flag is set.
    EXPECT_TRUE(printers->visible());
    // isHidden is Qt's explicit flag of the widget itself, and isVisible asks whether it is really
    // on screen. The hidden frame must change only the second.
    EXPECT_FALSE(printers->widget()->isHidden());
    EXPECT_FALSE(printers->widget()->isVisible());
    EXPECT_FALSE(settings->visible());
    EXPECT_FALSE(hidden->visible());
    EXPECT_EQ(hidden->caption(), QStringLiteral("TARVO"));

    printers->setEnabled(false);
    settings->setEnabled(false);
    EXPECT_FALSE(printers->enabled());
    printers->setEnabled(true);
    EXPECT_TRUE(printers->enabled());  // its own flag, though the frame is disabled
}

// Twips become pixels at 15 to one, each edge rounded to the nearest pixel, but the properties
// return the twips that were set. Reading them back from the widget would lose the fraction.
TEST_F(ToolkitControls, GeometryInTwipsRelativeToTheContainer)
{
    ASSERT_DOUBLE_EQ(screenTwipsPerPixelX(), 15.0);  // offscreen screens have 96 dpi
    form.setClientSize(10890, 3870);
    // 10890 / 15 = 726 and 3870 / 15 = 258; the size is that of the client area, without the
    // window's frame.
    EXPECT_EQ(form.widget()->width(), 726);
    EXPECT_EQ(form.widget()->height(), 258);
    Frame *frame = form.addFrame("Frame1", {3240, 3120, 7455, 615});
    CheckBox *box = form.addCheckBox("Ch4", {1080, 240, 1095, 255}, frame);
    EXPECT_EQ(box->widget()->parentWidget(), frame->widget());
    // Relative to the frame, not to the form: 1080, 240, 1095 and 255 twips divided by 15 give 72,
    // 16, 73 and 17.
    EXPECT_EQ(box->widget()->geometry(), QRect(72, 16, 73, 17));
    EXPECT_DOUBLE_EQ(box->left(), 1080);
    box->setTop(2080);
    EXPECT_DOUBLE_EQ(box->top(), 2080);
    // 2080 / 15 is 138.67, rounded to 139. Going back from the pixels would give 2085 where top
    // returns 2080.
    EXPECT_EQ(box->widget()->y(), 139);

    LineControl *line = form.addLine("Line5", {8680, 1560, 8680, 2192});
    line->setBorderWidth(2);
    EXPECT_DOUBLE_EQ(line->height(), 632);
    // The widget is larger than the line so that the pen fits: half the pen's width, 1 pixel, lies
    // before each starting edge, and the height is the 42 pixels of the line plus the pen's 2.
    EXPECT_EQ(line->widget()->geometry(), QRect(578, 103, 2, 44));  // x 579, y 104..146, pen 2

    form.setLeft(-500);
    // -500 twips is not a whole number of pixels, so the property must come from the stored value
    // and not from the window's position.
    EXPECT_DOUBLE_EQ(form.left(), -500);
    form.setTop(1740);
    EXPECT_DOUBLE_EQ(form.top(), 1740);
    EXPECT_DOUBLE_EQ(form.scaleHeight(), 3870);
}

// A member of a control array is identified by name and index together and written L(3). The
// separate control L1 has no index and does not collide with L(1).
TEST_F(ToolkitControls, NamesAndControlArrays)
{
    for (int i = 1; i <= 8; ++i)
        form.addLabel({"L", i}, {10480.0 - 200 * i, 1920, 195, 615});
    Label *units = form.addLabel("L1", {10085, 1920, 195, 615});
    EXPECT_EQ(form.find<Label>({"L", 3})->fullName(), QStringLiteral("L(3)"));
    EXPECT_EQ(form.control(QStringLiteral("L(3)")), form.control({"L", 3}));
    EXPECT_EQ(form.control(QStringLiteral("L1")), units);
    EXPECT_EQ(form.control(QStringLiteral("L(9)")), nullptr);
    // The control exists but is a label, so asking for it as a text box gives null and not a
    // wrongly typed pointer.
    EXPECT_EQ(form.find<TextBox>({"L", 3}), nullptr);
    EXPECT_EQ(form.upperBound(QStringLiteral("L")), 8);
    // The widget's Qt object name is the control's full name, index included, which lets it be
    // found through Qt as well.
    EXPECT_NE(form.widget()->findChild<QLabel *>(QStringLiteral("L(8)")), nullptr);
    // A name and index can be used once in a form, whatever the type of the control. A text box
    // cannot hold other controls, so naming one as the container below is an error too.
    EXPECT_THROW(form.addTextBox({"L", 2}, {0, 0, 10, 10}), zpchj::RuntimeError);
    TextBox *notAContainer = form.addTextBox("Tdn", {0, 0, 10, 10});
    EXPECT_THROW(form.addLabel("X", {0, 0, 1, 1}, notAContainer), zpchj::RuntimeError);
}

// A payee typed by a user or sent by the host shows exactly as typed, in every
// place a text appears.
TEST_F(ToolkitControls, MarkupShowsAsTyped)
{
    // Tags, an ampersand and a line break together: each is treated specially by at least one of
    // the widgets below.
    const QString markup = QStringLiteral("<img src=x><b>工商</b> & Co\nline");
    Label *label = form.addLabel("Label2", {0, 0, 3000, 500});
    label->setCaption(markup);
    auto *qlabel = static_cast<QLabel *>(label->widget());
    EXPECT_EQ(qlabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(qlabel->text(), markup);

    CheckBox *box = form.addCheckBox("Ch1", {0, 600, 3000, 255});
    box->setCaption(QStringLiteral("A&B"));
    // Qt reads a single & in a button's text as the mark of a shortcut key and would not show it,
    // so the widget gets it doubled. The caption property gives back the single one.
    EXPECT_EQ(static_cast<QCheckBox *>(box->widget())->text(), QStringLiteral("A&&B"));
    EXPECT_EQ(box->caption(), QStringLiteral("A&B"));

    TextBox *payee = form.addTextBox("Tskr", {0, 900, 3000, 250});
    payee->setToolTipText(markup);
    EXPECT_EQ(payee->toolTipText(), markup);
    QTextDocument rendered;
    // Tool tips are displayed by a label that can interpret HTML, so the stored tip is compared by
    // what it renders to, not by its source. The line break has to survive that step too.
    rendered.setHtml(payee->widget()->toolTip());
    EXPECT_EQ(rendered.toPlainText(), markup);

    // The tip as QToolTip renders it.
    form.widget()->show();
    QToolTip::showText(payee->widget()->mapToGlobal(QPoint(2, 2)), payee->widget()->toolTip(), payee->widget());
    QLabel *tip = nullptr;
    // QTipLabel is private to Qt and has no public header, so the tip is looked for among the
    // top-level windows by its class name.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            tip = static_cast<QLabel *>(w);
    ASSERT_NE(tip, nullptr);
    QTextDocument shown;
    shown.setHtml(tip->text());
    EXPECT_EQ(shown.toPlainText(), markup);
    QToolTip::hideText();
    form.widget()->hide();

    payee->setToolTipText(QString());
    // An empty tip must stay an empty string: HTML wrapped around no text would not be empty, and
    // Qt decides by that whether there is a tip to show.
    EXPECT_TRUE(payee->widget()->toolTip().isEmpty());

    ListBox *list = form.addListBox("Li1", {0, 1200, 3000, 420});
    list->addItem(markup);
    EXPECT_EQ(static_cast<QListWidget *>(list->widget())->item(0)->text(), markup);
}

// A payee typed as U+202E (right-to-left override) then 公司ABC would show
// and print as "CBA司公". No control keeps such a character, whether set from
// code or typed; everything else stays, in its order.
TEST_F(ToolkitControls, DirectionalFormattingCharactersAreLeftOutOfEveryShownText)
{
    const QString spoofed = QStringLiteral("\u202E公司ABC");
    const QString shown = QStringLiteral("公司ABC");
    // Every one of them, each beside ordinary text.
    const QString all = QStringLiteral(
        "\u202A上\u202B海\u202C某\u202D某\u202E公\u2066司\u2067A\u2068B\u2069C\u200E1\u200F2\u061C3");
    const QString allShown = QStringLiteral("上海某某公司ABC123");

    TextBox *payee = form.addTextBox("Tskr", {4020, 1208, 4605, 250});
    QStringList seen;
    payee->onChange([&] { seen << payee->text(); });
    payee->setText(spoofed);
    EXPECT_EQ(payee->text(), shown);
    EXPECT_EQ(static_cast<QLineEdit *>(payee->widget())->text(), shown);
    EXPECT_EQ(seen, QStringList{shown});  // the change handler never sees the override
    payee->setText(all);
    EXPECT_EQ(payee->text(), allShown);

    // Left out before the limit applies: five characters fit in five.
    TextBox *stub = form.addTextBox("Tsk", {1080, 2200, 1780, 200});
    // The text has six characters with the override and five without it. Applying the limit first
    // would have cost the final C.
    stub->setMaxLength(5);
    stub->setText(spoofed);
    EXPECT_EQ(stub->text(), shown);

    // Typed, and pasted in the middle: the caret stays after the same character.
    TextBox *typed = form.addTextBox("Tytu", {0, 0, 3000, 250});
    // The override arrives as a key event of its own, so nothing else in that event could hide it;
    // the text has to stay the same after it.
    for (QChar c : QStringLiteral("公\u202E司A")) {  // key by key, as an input method delivers them
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(typed->widget(), &press);
    }
    EXPECT_EQ(typed->text(), QStringLiteral("公司A"));
    auto *edit = static_cast<QLineEdit *>(typed->widget());
    edit->setCursorPosition(1);
    edit->insert(QStringLiteral("\u2067乙\u2069"));
    EXPECT_EQ(typed->text(), QStringLiteral("公乙司A"));
    // Three characters go in at position 1 and one remains, so the caret belongs at 2, behind the
    // inserted character. Counting the removed ones would put it further right.
    EXPECT_EQ(edit->cursorPosition(), 2);

    Label *label = form.addLabel("Label1", {0, 0, 3000, 500});
    label->setCaption(all);
    EXPECT_EQ(label->caption(), allShown);
    EXPECT_EQ(static_cast<QLabel *>(label->widget())->text(), allShown);

    ComboBox *printers = form.addComboBox("Cb1", {120, 240, 2655, 315});
    printers->addItem(QStringLiteral("无"));
    printers->addItem(QStringLiteral("HP\u202E LaserJet"));
    EXPECT_EQ(printers->list(1), QStringLiteral("HP LaserJet"));
    // The text being looked up is filtered like the entries. Without that, a name taken unchanged
    // from its source would not match its own entry in the list.
    printers->setText(QStringLiteral("HP\u202E LaserJet"));  // the same entry, as it was added
    EXPECT_EQ(printers->listIndex(), 1);

    ListBox *list = form.addListBox("Li1", {0, 1200, 3000, 420});
    list->addItem(spoofed);
    EXPECT_EQ(list->list(0), shown);
    EXPECT_EQ(static_cast<QListWidget *>(list->widget())->item(0)->text(), shown);

    CheckBox *box = form.addCheckBox("Ch1", {0, 600, 3000, 255});
    box->setCaption(spoofed);
    EXPECT_EQ(box->caption(), shown);
    EXPECT_EQ(static_cast<QCheckBox *>(box->widget())->text(), shown);

    payee->setToolTipText(spoofed);
    QTextDocument tip;
    tip.setHtml(payee->widget()->toolTip());
    EXPECT_EQ(tip.toPlainText(), shown);

    // The confirmation that repeats the payee.
    EXPECT_EQ(MessageBox::displayText(QStringLiteral("收款人：") + spoofed), QStringLiteral("收款人：") + shown);
}

// A lone carriage return and the pair of carriage return and line feed each become one line feed.
// Replacing the two characters of the pair separately would leave an empty line after the 1.
TEST_F(ToolkitControls, MessageBoxTextBreaksAtCarriageReturns)
{
    EXPECT_EQ(MessageBox::displayText(QStringLiteral("确认打印--\r\r  发票代码：1\r\n2\n3")),
              QStringLiteral("确认打印--\n\n  发票代码：1\n2\n3"));
}

// Answers are taken in the order they were queued, and the fallback serves once the queue is
// empty. The log records the boxes answered either way, hence three entries.
TEST_F(ToolkitControls, MessageBoxTakesQueuedAnswersThenTheFallback)
{
    MessageBox::queueAnswer(MessageBox::Answer::Cancel);
    MessageBox::queueAnswer(MessageBox::Answer::Ok);
    EXPECT_EQ(MessageBox::show(QStringLiteral("发票清单"), QStringLiteral("a")), MessageBox::Answer::Cancel);
    EXPECT_EQ(MessageBox::show(QStringLiteral("发票清单"), QStringLiteral("b")), MessageBox::Answer::Ok);
    MessageBox::setFallbackAnswer(MessageBox::Answer::Cancel);
    EXPECT_EQ(MessageBox::show(QStringLiteral("t"), QStringLiteral("c")), MessageBox::Answer::Cancel);
    MessageBox::setFallbackAnswer(std::nullopt);
    // Stops the test here if the log is shorter, since the next lines index into it.
    ASSERT_EQ(MessageBox::log().size(), 3u);
    EXPECT_EQ(MessageBox::log()[1].text, QStringLiteral("b"));
    EXPECT_EQ(MessageBox::log()[1].title, QStringLiteral("发票清单"));
    EXPECT_EQ(MessageBox::queuedAnswers(), 0);
}

// Without an answer queued the real box opens; it shows the text plain, with
// the line breaks, the information icon and OK/Cancel reading 确定/取消.
TEST_F(ToolkitControls, RealMessageBoxIsPlainTextAndReturnsTheButtonPressed)
{
    QString shownText;
    // The starting values differ from the expected ones, so the checks after the call fail if the
    // timer's code did not get as far as reading the box.
    Qt::TextFormat format = Qt::RichText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        format = box->textFormat();
        icon = box->icon();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("支票"));
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        box->button(QMessageBox::Cancel)->click();
    });
    const auto answer = MessageBox::show(QStringLiteral("支票"), QStringLiteral("<b>收款人</b>\r\r金额"));
    EXPECT_EQ(answer, MessageBox::Answer::Cancel);
    EXPECT_EQ(shownText, QStringLiteral("<b>收款人</b>\n\n金额"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Information);

    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Return is sent to the box and not to a button, so the answer Ok shows that OK is the
        // default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(MessageBox::show(QStringLiteral("支票"), QStringLiteral("x")), MessageBox::Answer::Ok);
}

// A notice (OK alone) with the warning icon, its one button 确定; the log
// keeps the button texts, for a box answered from the queue too.
TEST_F(ToolkitControls, RealNoticeHasTheWarningIconAndAChineseButton)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            texts << b->text();
        // With OK as its one button, the box takes Escape as pressing it, so the answer is Ok and
        // not Cancel.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(MessageBox::show(QStringLiteral("支票打印"), QStringLiteral("支票没有打印出来：x"),
                               MessageBox::Buttons::Ok, MessageBox::Icon::Warning),
              MessageBox::Answer::Ok);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(texts, QStringList({QStringLiteral("确定")}));
    ASSERT_FALSE(MessageBox::log().empty());
    EXPECT_EQ(MessageBox::log().back().buttons, QStringList({QStringLiteral("确定")}));
    EXPECT_EQ(MessageBox::log().back().icon, MessageBox::Icon::Warning);

    // Called without buttons or icon, show asks with OK and Cancel. The queued answer keeps the
    // box from opening, yet both button texts are in the log.
    MessageBox::queueAnswer(MessageBox::Answer::Cancel);
    MessageBox::show(QStringLiteral("支票打印"), QStringLiteral("y"));
    EXPECT_EQ(MessageBox::log().back().buttons, QStringList({QStringLiteral("确定"), QStringLiteral("取消")}));
}

TEST_F(ToolkitControls, ColoursAndSystemColours)
{
    EXPECT_EQ(fromQColor(toQColor(0xC0C0FF)), 0xC0C0FF);
    // The high byte is red: 0x800000 gives red 128, with green and blue at 0.
    EXPECT_EQ(toQColor(0x800000), QColor(128, 0, 0));
    EXPECT_EQ(systemColor(kSystemColorButtonFace), fromQColor(QApplication::palette().color(QPalette::Button)));
    form.setBackColor(0x123456);
    // The label is given no colour of its own and follows the form, even when the form's colour
    // changes later. The check box has its own and keeps it through the same change.
    Label *label = form.addLabel("L11", {150, 840, 855, 255});
    EXPECT_EQ(label->backColor(), 0x123456);
    CheckBox *chcg = form.addCheckBox("Chcg", {240, 3480, 1215, 255});
    chcg->setBackColor(0xC0C0C0);
    form.setBackColor(0x654321);
    EXPECT_EQ(label->backColor(), 0x654321);
    EXPECT_EQ(chcg->backColor(), 0xC0C0C0);
    EXPECT_EQ(chcg->widget()->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
}

}  // namespace

// A name with a character of the CJK extensions (𠀀 U+20000, 𪚥 U+2A6A5)
// shows that character, not the face's empty box: the widgets' font falls
// back to a face that has it, as the print does. What the widget paints is
// what the text engine lays out in its font: every glyph of the layout is a
// real glyph (not glyph 0) of a face that has the character.
TEST_F(ToolkitControls, CharactersTheMappedFaceLacksShowInTheirOwnFace)
{
    // The three controls take their fonts by different routes: the payee sets none itself, the
    // stub sets another face, and the caption sets a third one in bold. The fallback has to work
    // for each.
    form.setFont(QStringLiteral("宋体"), 9);
    TextBox *payee = form.addTextBox("Tskr", {4020, 1208, 4605, 250});
    TextBox *stub = form.addTextBox("Tsk", {1080, 2200, 1780, 200});
    stub->setFont(QStringLiteral("楷体_GB2312"), 10);
    Label *caption = form.addLabel("Label10", {3240, 1200, 975, 255});
    caption->setFont(QStringLiteral("华文细黑"), 11, true);
    // Five characters with the rare one at index 2, and two characters with the rare one first,
    // where no ordinary character before it has chosen a face.
    const QString texts[] = {QString::fromUcs4(U"上海\U00020000公司"), QString::fromUcs4(U"\U0002A6A5记")};
    for (Control *control : std::initializer_list<Control *>{payee, stub, caption}) {
        for (const QString &text : texts) {
            SCOPED_TRACE(control->widget()->objectName().toStdString() + " " + text.toStdString());
            QTextLayout layout(text, control->widget()->font());
            // A QTextLayout has glyphs only after a line has been created between beginLayout and
            // endLayout.
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            // A glyph run has a single font, so a character drawn in a fallback face ends up in a
            // run separate from its neighbours.
            const QList<QGlyphRun> runs = layout.glyphRuns();
            ASSERT_FALSE(runs.isEmpty());
            qsizetype glyphs = 0;
            for (const QGlyphRun &run : runs) {
                for (const quint32 glyph : run.glyphIndexes())
                    EXPECT_NE(glyph, 0u) << "a tofu box in " << run.rawFont().familyName().toStdString();
                glyphs += run.glyphIndexes().size();
            }
            // The extension character in the face the print draws it in.
            const char32_t rare = text.toUcs4().at(text.startsWith(u'上') ? 2 : 0);
            bool inPrintFace = false;
            for (const QGlyphRun &run : runs)
                inPrintFace |= run.rawFont().familyName() == zpchj::fonts::fallbackFamily(rare);
            EXPECT_TRUE(inPrintFace) << zpchj::fonts::fallbackFamily(rare).toStdString();
            // One glyph for each character: 5 for the first text, though it has 6 UTF-16 units. A
            // surrogate pair treated as two characters would give one glyph too many.
            EXPECT_EQ(glyphs, text.toUcs4().size());
        }
    }
}
