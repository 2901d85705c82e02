// The sales list's paper form "Xshqd" on a printer's spooler.
#include "saleslist/paper_form.h"

#include "core/runtime_error.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <limits>

namespace zpchj::saleslist {
namespace {

using print::DevMode;
using print::FormInfo1;
using print::RecordingSpooler;
using print::RecordingSurface;

QByteArray formField(const DevMode &d) { return QByteArray(d.dmFormName.data(), int(d.dmFormName.size())); }

QByteArray padded(QByteArray bytes)
{
    bytes.append(32 - bytes.size(), '\0');
    return bytes;
}

struct Printer {
    RecordingSpooler spooler;
    RecordingSurface surface{u"LQ-1600K"_qs};
    Printer()
    {
        spooler.printers[u"LQ-1600K"_qs] = {};
        surface.setSpooler(&spooler);
    }
    RecordingSpooler::Printer &queue() { return spooler.printers[u"LQ-1600K"_qs]; }
};

TEST(PutPaperForm, RedefinesAnExistingFormAndSwitchesTheSettingsToIt)
{
    Printer p;
    FormInfo1 old;
    old.pName = u"Xshqd"_qs;
    old.width = 100000;
    old.height = 150000;
    p.queue().forms = {old};

    EXPECT_EQ(PutPaperForm(p.surface, u"Xshqd"_qs, 0x1234, 2200, 2790), kPaperFormSteps);

    EXPECT_EQ(p.spooler.calls, QStringList({u"OpenPrinter LQ-1600K"_qs, u"DocumentProperties 0"_qs,
                                            u"DocumentProperties 2"_qs, u"DeleteForm Xshqd"_qs,
                                            u"AddForm Xshqd"_qs, u"DocumentProperties 10"_qs, u"ClosePrinter"_qs}));
    ASSERT_EQ(p.queue().forms.size(), 1);
    const FormInfo1 &f = p.queue().forms[0];
    EXPECT_EQ(f.pName, u"Xshqd"_qs);
    EXPECT_EQ(f.Flags, 0u);
    EXPECT_EQ(f.width, 220000);
    EXPECT_EQ(f.height, 279000);
    EXPECT_EQ(f.left, 0);
    EXPECT_EQ(f.top, 0);
    EXPECT_EQ(f.right, 220000);
    EXPECT_EQ(f.bottom, 279000);

    // The driver's settings went back with only the form changed.
    ASSERT_EQ(p.spooler.merged.size(), 1u);
    const DevMode &in = p.spooler.merged[0];
    EXPECT_EQ(in.dmFields, 0x10000u);
    EXPECT_EQ(formField(in), padded("Xshqd"));
    EXPECT_EQ(QByteArray(in.dmDeviceName.data()), QByteArray("LQ-1600K"));
    EXPECT_EQ(QByteArray(in.reserved.data(), int(in.reserved.size())), QByteArray(26, 'r'));
    EXPECT_EQ(in.driverExtra, QByteArray("PRIV"));

    // ResetDC took the merged settings; the page is now the 220 x 279 mm sheet.
    ASSERT_EQ(p.surface.resetSettings().size(), 1u);
    EXPECT_EQ(formField(p.surface.resetSettings()[0]), padded("Xshqd"));
    EXPECT_EQ(p.surface.Width(), 12472);   // 220 mm = 12472.4 twips
    EXPECT_EQ(p.surface.Height(), 15817);  // 279 mm = 15817.3 twips
    EXPECT_EQ(p.spooler.openHandles, 0);
}

TEST(PutPaperForm, APrinterThatWillNotOpenChangesNothing)
{
    Printer p;
    p.queue().opens = false;
    EXPECT_EQ(PutPaperForm(p.surface, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormNotOpened);
    EXPECT_EQ(p.spooler.calls, QStringList({u"OpenPrinter LQ-1600K"_qs}));
    EXPECT_TRUE(p.queue().forms.isEmpty());
    EXPECT_TRUE(p.surface.resetSettings().empty());
    EXPECT_EQ(p.surface.Width(), 11906);  // the printer's own A4
    EXPECT_EQ(p.surface.Height(), 16838);
}

TEST(PutPaperForm, APrinterTheSpoolerDoesNotKnowFailsToOpen)
{
    RecordingSpooler spooler;
    RecordingSurface surface(u"Gone"_qs);
    surface.setSpooler(&spooler);
    EXPECT_EQ(PutPaperForm(surface, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormNotOpened);
}

TEST(PutPaperForm, OlderSystemsSetThePageSizeInTwips)
{
    for (uint32_t platform : {0u, 1u, 3u}) {
        Printer p;
        p.spooler.platformId = platform;
        EXPECT_EQ(PutPaperForm(p.surface, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormPageSet) << platform;
        EXPECT_EQ(p.surface.Width(), 12471);
        EXPECT_EQ(p.surface.Height(), 15815);
        EXPECT_TRUE(p.spooler.calls.isEmpty());
        EXPECT_TRUE(p.queue().forms.isEmpty());
    }
}

TEST(PutPaperForm, APrinterWithoutSpoolerTakesTheOlderPath)
{
    RecordingSurface surface;
    EXPECT_EQ(PutPaperForm(surface, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormPageSet);
    EXPECT_EQ(surface.Width(), 12471);
    EXPECT_EQ(surface.Height(), 15815);
}

TEST(PutPaperForm, OlderPathGoesOnWhenTheWidthIsRefused)
{
    Printer p;
    p.spooler.platformId = 1;
    p.surface.failOn(u"setWidth"_qs);
    EXPECT_EQ(PutPaperForm(p.surface, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormPageSet);
    EXPECT_EQ(p.surface.Width(), 11906);
    EXPECT_EQ(p.surface.Height(), 15815);
}

// The device settings hold 32 bytes of the name; the form list gets it whole.
TEST(PutPaperForm, LongNamesAreCutToThirtyTwoBytesInTheSettingsOnly)
{
    struct Case {
        QString name;
        QByteArray field;
    };
    const QString forty = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd"_qs;
    const QString seventeen = u"甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午"_qs;  // 34 bytes
    const Case cases[] = {
        {forty, QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
        {forty.left(32), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
        {forty.left(31), padded("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234")},
        // 16 characters fill the 32 bytes
        {seventeen, QByteArray::fromHex("bcd7d2d2b1fbb6a1ceecbcbab8fdd0c1c8c9b9efd7d3b3f3d2fac3aeb3bdcbc8")},
        // 33 bytes: the 16th character would not fit whole and is left out
        {u"x"_qs + seventeen, padded(QByteArray("x") + QByteArray::fromHex("bcd7d2d2b1fbb6a1ceecbcbab8fdd0c1c8c9b9efd7d3b3f3d2fac3aeb3bd"))},
    };
    for (const Case &c : cases) {
        Printer p;
        EXPECT_EQ(PutPaperForm(p.surface, c.name, 0, 2200, 2790), kPaperFormSteps);
        ASSERT_EQ(p.queue().forms.size(), 1);
        EXPECT_EQ(p.queue().forms[0].pName, c.name);
        ASSERT_EQ(p.spooler.merged.size(), 1u);
        EXPECT_EQ(formField(p.spooler.merged[0]).toHex(), c.field.toHex()) << c.name.toStdString();
    }
}

TEST(PutPaperForm, ARefusedFormIsNotReportedAndTheStepsGoOn)
{
    Printer p;
    p.queue().refusesForms = true;
    EXPECT_EQ(PutPaperForm(p.surface, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormSteps);
    EXPECT_TRUE(p.spooler.calls.contains(u"GetLastError"_qs));
    EXPECT_TRUE(p.spooler.calls.contains(u"DocumentProperties 10"_qs));
    EXPECT_EQ(p.spooler.calls.last(), u"ClosePrinter"_qs);
    // The settings name a form the printer does not hold: the page stays.
    EXPECT_EQ(p.surface.resetSettings().size(), 1u);
    EXPECT_EQ(p.surface.Width(), 11906);
}

TEST(PutPaperForm, NoDeviceContextSkipsOnlyTheReset)
{
    Printer p;
    p.surface.failOn(u"hDC"_qs);
    EXPECT_EQ(PutPaperForm(p.surface, u"Xshqd"_qs, 0, 2200, 2790), kPaperFormSteps);
    EXPECT_EQ(p.queue().forms.size(), 1);
    EXPECT_TRUE(p.surface.resetSettings().empty());
    EXPECT_EQ(p.spooler.openHandles, 0);
}

TEST(PutPaperForm, BadSizesAreRefusedBeforeAnythingChanges)
{
    struct Case {
        int32_t width, height;
        int error;
    };
    const Case cases[] = {
        {0, 2790, 5},
        {2200, -1, 5},
        {std::numeric_limits<int32_t>::max(), 2790, 6},
        {2200, 21474837, 6},  // x 100 is one past the 32-bit range
    };
    for (const Case &c : cases) {
        Printer p;
        try {
            PutPaperForm(p.surface, u"Xshqd"_qs, 0, c.width, c.height);
            ADD_FAILURE() << c.width << " x " << c.height;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_TRUE(p.spooler.calls.isEmpty());
    }
    Printer p;
    EXPECT_EQ(PutPaperForm(p.surface, u"Xshqd"_qs, 0, 2200, 21474836), kPaperFormSteps);  // x 100 still fits
}

TEST(AddPaperForm, GivesTheNameOrNone)
{
    Printer p;
    print::Spooler::PrinterHandle h = 0;
    ASSERT_TRUE(p.spooler.OpenPrinter(u"LQ-1600K"_qs, &h));
    EXPECT_EQ(AddPaperForm(p.spooler, h, QSize(220000, 279000), u"Xshqd"_qs), u"Xshqd"_qs);
    EXPECT_EQ(AddPaperForm(p.spooler, h, QSize(220000, 279000), u"Xshqd"_qs), u"none"_qs);  // already there
    EXPECT_EQ(p.spooler.calls.last(), u"GetLastError"_qs);
    p.spooler.ClosePrinter(h);
}

TEST(IsNtFamily, OnlyPlatformTwo)
{
    EXPECT_FALSE(IsNtFamily(0u));
    EXPECT_FALSE(IsNtFamily(1u));
    EXPECT_TRUE(IsNtFamily(2u));
    EXPECT_FALSE(IsNtFamily(3u));
    EXPECT_TRUE(IsNtFamily());  // the spooler layer of this system
}

TEST(TenthsMmToTwips, ElevenThousandNineHundredFourTwipsToTwoHundredTenMillimetres)
{
    EXPECT_EQ(tenthsMmToTwips(2200), 12471);  // 12470.86
    EXPECT_EQ(tenthsMmToTwips(2790), 15815);  // 15815.31
    EXPECT_EQ(tenthsMmToTwips(2100), 11904);
    EXPECT_EQ(tenthsMmToTwips(2970), 16836);  // 16835.66
    EXPECT_EQ(tenthsMmToTwips(1), 6);
}

}  // namespace
}  // namespace zpchj::saleslist
