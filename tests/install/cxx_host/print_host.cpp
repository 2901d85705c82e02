// SPDX-License-Identifier: Apache-2.0
// A C++ host of the installed library that prints a cheque to PDF the way a
// clerk does: it stores "另存为 PDF" as the cheque dialog's printer and
// PDF_FOLDER as that printer's folder, opens the dialog with zpdy, presses 打印
// and answers the confirmation with 确定, then reads the outcome. The widgets
// are found by the names the dialog gives them (the window zhpdy1, the button
// Cm2, the message box zpchjMessageBox), so the host needs Qt Widgets of its
// own; the library itself brings only Qt Core to its hosts.
//
// Usage: print_host PDF_FOLDER, with QT_QPA_PLATFORM=offscreen and
// XDG_CONFIG_HOME set to a folder of the caller's (the settings file is
// written there, never into the user's own). Gives up after 20 seconds.
#include <zpchj/zpchj.h>
#include <zpchj/zpchj.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    if (argc != 2 || config.isEmpty() || !QDir::isAbsolutePath(QString::fromLocal8Bit(config))) {
        std::fprintf(stderr, "usage: XDG_CONFIG_HOME=/absolute/folder print_host PDF_FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);  // the PDF printer writes into a folder that is there
    if (zpchj_setting_write("zhpdy", "Cb1t", "另存为 PDF") != 0
        || zpchj_setting_write("pdf", "Dir", folder.toUtf8().constData()) != 0) {
        std::fprintf(stderr, "storing the printer failed: %s\n", zpchj_last_error_message());
        return 1;
    }

    // Plays the clerk while the dialog's modal loop runs. A click runs the
    // dialog's handler, which opens the confirmation's own modal loop: it is
    // queued, so that this timer has returned and can answer the box.
    bool pressed = false;
    QTimer clerk;
    QObject::connect(&clerk, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (modal->objectName() == QLatin1String("zhpdy1") && !pressed) {
            if (auto *print = modal->findChild<QAbstractButton *>(QStringLiteral("Cm2"))) {
                pressed = true;
                QMetaObject::invokeMethod(print, &QAbstractButton::click, Qt::QueuedConnection);
            }
        }
    });
    clerk.start(50);
    QTimer::singleShot(20'000, [] {
        std::fprintf(stderr, "the cheque dialog was still open after 20 seconds\n");
        std::_Exit(1);
    });

    zpchj::automation::Zpchj o;
    o.Zptt(QStringLiteral("北京某某商贸有限公司"));
    o.Je(QStringLiteral("12345.67"));
    o.zpdy();

    const zpchj::print::PrintOutcome &r = o.lastPrint();
    if (r.result != zpchj::print::PrintResult::Printed || r.pages != 1 || !QFileInfo(r.file).isFile()
        || QFileInfo(r.file).absolutePath() != folder) {
        std::fprintf(stderr, "the cheque came out as \"%s\" on %s, file \"%s\", %d page(s): %s\n",
                     zpchj::print::printResultWord(r.result), qPrintable(r.printer), qPrintable(r.file), r.pages,
                     qPrintable(r.reason));
        return 1;
    }
    std::printf("%s\n", qPrintable(r.file));
    return 0;
}
