// SPDX-License-Identifier: Apache-2.0
#include "dialogs/printer_choice.h"

#include "core/guarded_step.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/setting_rules.h"
#include "dialogs/settings_section.h"
#include "forms/dialog_controls.h"
#include "print/printer_surface.h"

namespace zpchj::dialogs {

void fillPrinterList(forms::ComboBox &cb1, DialogPrinters &printers)
{
    guarded([&] { cb1.addItem(QStringLiteral("无")); });
    guarded([&] {
        print::Printers &list = printers.list();
        const int n = list.count();
        for (int i = 0; i < n; ++i) {
            guarded([&] { cb1.addItem(list.deviceName(i)); });
            // The clerk sees what the queue is and whether it will print
            // before printing to it.
            guarded([&] {
                const print::PrinterState state = list.state(i);
                const int entry = cb1.listCount() - 1;
                cb1.setItemToolTip(entry, printerTipText(state));
                cb1.setItemMarked(entry, state.paused || state.rejecting);
            });
        }
        // The book-keeper whose printer is missing learns why on the list
        // itself, without a control more in the frame.
        guarded([&] {
            if (const QString why = list.message(); !why.isEmpty())
                cb1.setToolTipText(why);
        });
    });
}

QString restorePrinterChoice(forms::ComboBox &cb1, const SettingsSection &section)
{
    QString name;
    guarded([&] { name = section.read(QStringLiteral("Cb1t")); });
    if (!name.isEmpty()) {
        // A printer remembered by name that is no longer there (removed, or
        // a Windows printer in a file carried over) leaves "无": its old place
        // now belongs to another printer, which must not get the cheque or
        // the list unasked.
        guarded([&] { cb1.setText(name); });
        QString gone;
        guarded([&] {
            if (holdsOrFailed([&] { return cb1.listIndex() < 0; })) {
                gone = name;
                cb1.setListIndex(0);
            }
        });
        return gone;
    }
    // Only a choice stored without its name goes by its place.
    guarded([&] { cb1.setListIndex(printerIndexFromSetting(section.read(QStringLiteral("Cb1")), cb1.listCount())); });
    return {};
}

void addPrinterChoice(const forms::ComboBox &cb1, QList<settings::SettingValue> &values)
{
    guarded([&] { values.append({QStringLiteral("Cb1t"), cb1.text()}); });
    guarded([&] { values.append({QStringLiteral("Cb1"), QString::number(cb1.listIndex())}); });
}

void storePrinterChoice(const forms::ComboBox &cb1, const SettingsSection &section)
{
    QList<settings::SettingValue> values;
    addPrinterChoice(cb1, values);
    guarded([&] { section.write(values); });
}

std::optional<int> chosenPrinterPosition(int entryCount, int selectedIndex)
{
    if (entryCount <= 1 || selectedIndex < 1)
        return std::nullopt;
    return selectedIndex - 1;
}

QString printerTipText(const print::PrinterState &state)
{
    QStringList parts;
    if (!state.description.isEmpty())
        parts << state.description;
    if (state.paused)
        parts << QStringLiteral("这台打印机已暂停：打印的文档会在队列中等候，不会打印出来");
    if (state.rejecting)
        parts << QStringLiteral("这台打印机现在不接受打印任务：打印会失败");
    return parts.join(QChar(13));
}

QString missingPrintersText(const QString &listMessage)
{
    const QChar CR(13);
    return listMessage + CR + CR
        + QStringLiteral("CUPS 打印服务恢复后，请关闭这个窗口再重新打开，打印机就会回到列表里；"
                         "现在也可以在‘打印设置’里选择“另存为 PDF”。");
}

bool explainMissingPrinters(const QString &title, DialogPrinters &printers)
{
    QString why;
    guarded([&] { why = printers.list().message(); });
    if (why.isEmpty())
        return false;
    showMessage(title, missingPrintersText(why), forms::MessageBox::Buttons::Ok, forms::MessageBox::Icon::Warning);
    return true;
}

}  // namespace zpchj::dialogs
