// SPDX-License-Identifier: Apache-2.0
#pragma once
// The printer list Cb1 of both dialogs: "无" (no printer) at index 0, then the
// system's printers in the order of the printer list, so entry k (k >= 1) is
// printer k - 1 and nothing prints while "无" or nothing is selected. The
// choice is remembered under "Cb1t" (the entry's text) and "Cb1" (its index)
// in the dialog's settings section.
//
// Every step runs on its own (core/guarded_step.h): a printer list that
// cannot be read leaves "无" alone in Cb1.

#include "settings/profile_file.h"

#include <QList>
#include <QString>

#include <optional>

namespace zpchj::forms {
class ComboBox;
}  // namespace zpchj::forms

namespace zpchj::print {
struct PrinterState;
}  // namespace zpchj::print

namespace zpchj::dialogs {

class DialogPrinters;
class SettingsSection;

// Fills Cb1: "无", then the device name of every printer of the list, each
// with printerTipText as its tip and marked (forms::ComboBox::setItemMarked)
// when its queue is paused or refuses jobs. The list is asked for after
// "无" is in. A list that holds fewer printers than
// the system has, because the print service did not answer or is not
// running, says why as Cb1's tool tip (print::Printers::message()).
void fillPrinterList(forms::ComboBox &cb1, DialogPrinters &printers);

// An entry's tip: the queue's description (CUPS printer-info), then, each
// on a line of its own, that it is paused (the document would wait in the
// queue) and that it refuses jobs (the print would fail); empty when there
// is nothing to say.
QString printerTipText(const print::PrinterState &state);

// Selects the printer chosen last time: the entry with the stored text
// "Cb1t"; when "Cb1t" names no entry, "无" (index 0), so that a removed
// printer's place never falls to whichever printer now stands there. Only
// when "Cb1t" is empty (absent) is the entry at the stored index "Cb1" taken
// (printerIndexFromSetting). Returns the stored "Cb1t" when it named no
// entry (a printer gone since), else the empty text, so that 打印 can say
// which printer is missing.
QString restorePrinterChoice(forms::ComboBox &cb1, const SettingsSection &section);

// Adds to a closing's values "Cb1t", the chosen entry's text (empty when
// none), then "Cb1", its index as decimal text ("-1" when none); a value
// that cannot be read is left out.
void addPrinterChoice(const forms::ComboBox &cb1, QList<settings::SettingValue> &values);

// Stores the values of addPrinterChoice in one write.
void storePrinterChoice(const forms::ComboBox &cb1, const SettingsSection &section);

// The printer-chosen guard of both print jobs: the zero-based printer
// position of the entry selected in a Cb1 of entryCount entries, or nothing
// when Cb1 holds at most one entry or the selected index is below 1 ("无" or
// nothing chosen).
std::optional<int> chosenPrinterPosition(int entryCount, int selectedIndex);

// The box for 打印 pressed while no printer is chosen, when the list lacks the
// system's printers because the print service failed: the list's message,
// then what to do. Without such a message 打印 stays silent, as ever.
QString missingPrintersText(const QString &listMessage);

// Shows that box (warning icon, 确定 alone) under the dialog's title when the
// list has a message; true when it was shown.
bool explainMissingPrinters(const QString &title, DialogPrinters &printers);

}  // namespace zpchj::dialogs
