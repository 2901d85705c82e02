// SPDX-License-Identifier: Apache-2.0
#include "dialogs/calibration_run.h"

#include "print/print_job.h"

namespace zpchj::dialogs {

// Runs a print job against a recording of the printers to collect the items it lays out, and
// prints a calibration sheet made from such items. The caller passes in both the recording step
// and the sheet maker; the printing function fixes their order.
std::vector<print::LaidOutItem> recordSampleJob(print::Printers &printers,
                                                const std::function<void(print::LayoutRecorderPrinters &)> &job)
{
    print::LayoutRecorderPrinters recording(printers);
    job(recording);
    // A job that leaves no recorder behind yields an empty list, not a null dereference.
    if (!recording.recorder())
        return {};
    return recording.recorder()->items();
}

print::PrintOutcome printSampleCalibration(
    print::Printers &printers, int position,
    const std::function<std::vector<print::LaidOutItem>(print::Printers &, int)> &record,
    const std::function<print::CalibrationSheet(const std::vector<print::LaidOutItem> &, double twipsPerPixel,
                                                const QString &printerName)> &makeSheet)
{
    // Comes first because current() below supplies the device whose pixel width scales the sheet.
    print::useSheetPrinter(printers, position);
    const std::vector<print::LaidOutItem> items = record(printers, position);
    print::PrinterSurface &device = printers.current();
    const QString name = printers.deviceName(position);
    const StepLog skipped = print::printCalibrationSheet(device, makeSheet(items, device.pixelWidthTwips(), name));
    print::PrintOutcome outcome;
    outcome.printer = name;
    // Delivery goes in first, so recordSkipped works on an outcome that already holds it.
    print::recordDelivery(device, outcome);
    // A sheet with a box, a label or a ruler left off is not one to
    // calibrate by.
    print::recordSkipped(skipped, outcome);
    return outcome;
}

}  // namespace zpchj::dialogs
