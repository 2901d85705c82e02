#include "saleslist/paper_form.h"

#include "core/guarded_step.h"
#include "core/runtime_error.h"
#include "print/qt_spooler.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zpchj::saleslist {

int32_t tenthsMmToTwips(int32_t tenths)
{
    return int32_t(std::nearbyint(11904.0 / 2100.0 * double(tenths)));
}

bool IsNtFamily(uint32_t platformId) { return platformId == 2; }

bool IsNtFamily() { return IsNtFamily(print::QtSpooler::instance().PlatformId()); }

QString AddPaperForm(print::Spooler &spooler, print::Spooler::PrinterHandle printer, QSize size,
                     const QString &formName)
{
    print::FormInfo1 form;
    form.Flags = 0;  // a user form
    form.pName = formName;
    form.width = size.width();
    form.height = size.height();
    form.left = 0;
    form.top = 0;
    form.right = size.width();
    form.bottom = size.height();
    if (spooler.AddForm(printer, 1, form))
        return formName;
    (void)spooler.GetLastError();  // fetched, as the platform expects, and not used further
    return QStringLiteral("none");
}

int16_t PutPaperForm(print::PrinterSurface &printer, const QString &formName, uint32_t window, int32_t width,
                     int32_t height)
{
    // Sizes: thousandths of a millimetre for the form, twips for the page.
    if (width <= 0 || height <= 0)
        throw RuntimeError(errors::kInvalidArgument, "paper size must be positive");
    const int64_t formWidth = int64_t(width) * 100;
    const int64_t formHeight = int64_t(height) * 100;
    if (formWidth > std::numeric_limits<int32_t>::max() || formHeight > std::numeric_limits<int32_t>::max())
        throw RuntimeError(errors::kOverflow, "paper size too large");
    const int32_t twipsWidth = tenthsMmToTwips(width);
    const int32_t twipsHeight = tenthsMmToTwips(height);

    print::Spooler *spooler = printer.spooler();

    // Older systems: the page size itself.
    if (!spooler || !IsNtFamily(spooler->PlatformId())) {
        guarded([&] { printer.setWidth(twipsWidth); });
        guarded([&] { printer.setHeight(twipsHeight); });
        return kPaperFormPageSet;
    }

    // The printer's name and device context.
    QString deviceName;
    print::DeviceContext *dc = nullptr;
    guarded([&] { deviceName = printer.DeviceName(); });
    guarded([&] { dc = printer.hDC(); });

    // Open the printer; nothing else is tried when that fails.
    print::Spooler::PrinterHandle handle = 0;
    bool opened = false;
    guarded([&] { opened = spooler->OpenPrinter(deviceName, &handle); });
    if (!opened)
        return kPaperFormNotOpened;

    // The printer's current device settings.
    int size = 0;
    guarded([&] { size = spooler->DocumentProperties(window, handle, deviceName, nullptr, nullptr, 0); });
    print::DevMode settings;
    bool haveSettings = false;
    guarded([&] {
        haveSettings = size > 0
            && spooler->DocumentProperties(window, handle, deviceName, &settings, nullptr, print::DM_OUT_BUFFER) >= 0;
    });

    // The form is defined afresh every time, whatever it was before.
    guarded([&] { spooler->DeleteForm(handle, formName); });
    // Then added with the list's size, 220 × 279 mm.
    guarded([&] { AddPaperForm(*spooler, handle, QSize(int(formWidth), int(formHeight)), formName); });

    // Switch the settings to the form: its name cut to the field's 32
    // bytes (never inside a double-byte character), the form the only field
    // marked as changed.
    guarded([&] {
        const QByteArray name = print::cutCodePage936(print::toCodePage936(formName), int(settings.dmFormName.size()));
        settings.dmFormName.fill(0);
        std::memcpy(settings.dmFormName.data(), name.constData(), name.size());
        settings.dmFields = print::DM_FORMNAME;
    });

    // Let the driver merge them.
    guarded([&] {
        if (haveSettings)
            spooler->DocumentProperties(window, handle, deviceName, &settings, &settings,
                                        print::DM_IN_BUFFER | print::DM_OUT_BUFFER);
    });
    // The pages that follow take the merged settings.
    guarded([&] {
        if (dc && haveSettings)
            dc->ResetDC(settings);
    });
    // The printer is closed again within the same call.
    guarded([&] { spooler->ClosePrinter(handle); });
    return kPaperFormSteps;
}

}  // namespace zpchj::saleslist
