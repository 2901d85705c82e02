// SPDX-License-Identifier: Apache-2.0
// The printer list Cb1 both dialogs fill, restore and store, and the guard
// of both print jobs.

#include "dialogs/printer_choice.h"

#include "core/runtime_error.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/settings_section.h"
#include "forms/dialog_toolkit.h"
#include "print/printer_surface.h"
#include "tests/support/config_home.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zpchj::dialogs {
namespace {

TEST(ChosenPrinterPosition, NothingWhileNoPrinterOrNoneIsChosen)
{
    struct Case {
        int count, index;
        std::optional<int> position;
    };
    const Case cases[] = {
        {1, 0, std::nullopt},   // "无" alone (no printers installed)
        {1, 1, std::nullopt},   // an index past a list of "无" alone
        {3, -1, std::nullopt},  // nothing selected
        {3, 0, std::nullopt},   // "无" selected
        {3, 1, 0},              // entry k is printer k - 1
        {3, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " entries, index " << c.index);
        EXPECT_EQ(chosenPrinterPosition(c.count, c.index), c.position);
    }
}

// A form with Cb1 alone, printers of the test's own and a settings file in a
// folder of its own.
class PrinterChoiceTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        dialogEnvironment().printers = [this]() -> print::Printers & {
            if (!m_printers)
                throw RuntimeError(errors::kPrinterError, "the printer list cannot be read");
            return *m_printers;
        };
        m_form = std::make_unique<forms::Form>(QStringLiteral("test"));
        cb1 = m_form->addComboBox("Cb1", {120, 240, 2655, 315});
    }
    void TearDown() override { dialogEnvironment() = {}; }

    void usePrinters(const QStringList &names) { m_printers = std::make_unique<print::RecordingPrinters>(names); }
    QStringList entries() const
    {
        QStringList list;
        for (int i = 0; i < cb1->listCount(); ++i)
            list << cb1->list(i);
        return list;
    }

    SettingsSection section{QStringLiteral("test")};
    forms::ComboBox *cb1 = nullptr;

private:
    tests::ScopedConfigHome m_config;
    std::unique_ptr<print::RecordingPrinters> m_printers;
    std::unique_ptr<forms::Form> m_form;
};

TEST_F(PrinterChoiceTest, NoneFirstThenThePrintersInListOrder)
{
    usePrinters({QStringLiteral("Printer A"), QStringLiteral("Printer B")});
    DialogPrinters printers;
    fillPrinterList(*cb1, printers);
    EXPECT_EQ(entries(), QStringList({"无", "Printer A", "Printer B"}));
}

TEST_F(PrinterChoiceTest, AnUnreadablePrinterListLeavesNoneAlone)
{
    DialogPrinters printers;
    fillPrinterList(*cb1, printers);
    EXPECT_EQ(entries(), QStringList({"无"}));
}

TEST_F(PrinterChoiceTest, StoredTextFirstThenStoredIndex)
{
    usePrinters({QStringLiteral("Printer A"), QStringLiteral("Printer B"), QStringLiteral("Printer C")});
    DialogPrinters printers;
    fillPrinterList(*cb1, printers);
    struct Case {
        const char *text, *index;
        int selected;
    };
    const Case cases[] = {
        {"Printer C", "1", 3},  // the text wins over the index
        // A removed printer, or a Windows printer of a file carried over:
        // "无", never the printer that now stands at its place.
        {"Gone", "2", 0},
        {"Gone", "9", 0},
        {"\\\\server\\HP LaserJet", "1", 0},
        {"", "2", 2},   // no name stored: the index
        {"", "9", -1},  // an index outside the list selects nothing
        {"", "", 0},    // nothing stored: "无"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        section.write(QStringLiteral("Cb1t"), QString::fromUtf8(c.text));
        section.write(QStringLiteral("Cb1"), QString::fromUtf8(c.index));
        cb1->setListIndex(-1);
        restorePrinterChoice(*cb1, section);
        EXPECT_EQ(cb1->listIndex(), c.selected);
    }
}

TEST_F(PrinterChoiceTest, StoresTheEntrysTextAndIndex)
{
    usePrinters({QStringLiteral("Printer A")});
    DialogPrinters printers;
    fillPrinterList(*cb1, printers);
    cb1->setListIndex(1);
    storePrinterChoice(*cb1, section);
    EXPECT_EQ(section.read(QStringLiteral("Cb1t")), QStringLiteral("Printer A"));
    EXPECT_EQ(section.read(QStringLiteral("Cb1")), QStringLiteral("1"));
    cb1->setListIndex(-1);
    storePrinterChoice(*cb1, section);
    EXPECT_EQ(section.read(QStringLiteral("Cb1t")), QString());
    EXPECT_EQ(section.read(QStringLiteral("Cb1")), QStringLiteral("-1"));
}

}  // namespace
}  // namespace zpchj::dialogs
