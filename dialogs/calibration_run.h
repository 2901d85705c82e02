// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the cheque's and the sales list's calibration sheets share: the print
// shifts the dialog would open with, the sample job laid out on a recording
// of the printer, and the sheet printed on the printer itself.

#include "dialogs/setting_rules.h"
#include "dialogs/settings_section.h"
#include "print/calibration_sheet.h"
#include "print/layout_recorder.h"
#include "print/print_outcome.h"

#include <QString>

#include <functional>
#include <vector>

namespace zpchj::dialogs {

// The shifts a dialog opens with, which its calibration sheet prints with:
// "Tl" and "Tt" of section read as the dialog restores them
// (shiftTextFromSetting), a key that is absent or empty keeping the default
// text of Shifts.
template <class Shifts> Shifts storedShifts(const QString &section)
{
    const SettingsSection stored(section);
    Shifts shifts;
    if (const auto text = shiftTextFromSetting(stored.read(QStringLiteral("Tl"))))
        shifts.Tl = *text;
    if (const auto text = shiftTextFromSetting(stored.read(QStringLiteral("Tt"))))
        shifts.Tt = *text;
    return shifts;
}

// What a document's print job lays out when job runs it on a recording of
// printers, item by item, nothing reaching the printer.
std::vector<print::LaidOutItem> recordSampleJob(print::Printers &printers,
                                                const std::function<void(print::LayoutRecorderPrinters &)> &job);

// Prints a calibration sheet on the printer at position: the items record
// lays out on that printer, drawn as the boxes that makeSheet makes of them
// with the printer's twips per pixel and name. Error 482 (printer error) when
// that printer cannot be made current or the sheet did not reach it; else
// what the printer did with it, as for a document (print/print_job.h):
// printed, with the file or job, or held in its queue; failed, naming the
// items, when a step of the sheet was skipped.
print::PrintOutcome printSampleCalibration(
    print::Printers &printers, int position,
    const std::function<std::vector<print::LaidOutItem>(print::Printers &, int)> &record,
    const std::function<print::CalibrationSheet(const std::vector<print::LaidOutItem> &, double twipsPerPixel,
                                                const QString &printerName)> &makeSheet);

}  // namespace zpchj::dialogs
