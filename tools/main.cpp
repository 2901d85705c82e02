// zpchj-host: a small host program that uses libzpchj.so as an invoicing
// application does, one subcommand per job.

#include "tools/commands.h"
#include "tools/host_document.h"
#include "tools/host_driver.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

struct Command {
    const char *name;
    const char *arguments;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

constexpr Command kCommands[] = {
    {"demo", "CHEQUE.json SALESLIST.json",
     "fill the document store from the two files, show what the library computes and the commands that print them", zpchj::tools::runDemo},
    {"cheque", "(--payee TEXT --amount TEXT | CHEQUE.json) [--pdf-dir DIR] [actions]",
     "open the cheque dialog; actions run in order once it is shown", zpchj::tools::runChequeDialog},
    {"saleslist", "SALESLIST.json [--pdf-dir DIR] [actions]",
     "open the sales-list dialog; actions run in order once it is shown", zpchj::tools::runSalesListDialog},
    {"printers", "", "list the printers in the order the dialogs show them after \"无\"", zpchj::tools::runPrinters},
    {"calibrate", "cheque|saleslist [--printer NAME] [--pdf-dir DIR]",
     "print the document's calibration sheet on plain paper (default printer \"另存为 PDF\")",
     zpchj::tools::runCalibrate},
    {"preview", "cheque|saleslist DOCUMENT.json [--pages A-B] --png DIR",
     "write what the dialog's 预览 shows, one PNG per page at 150 dpi, with the stored printer, shifts and options",
     zpchj::tools::runPreview},
};

int usage(QTextStream &out)
{
    out << "usage: zpchj-host COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const Command &c : kCommands)
        out << "  " << c.name << ' ' << c.arguments << "\n      " << c.summary << '\n';
    out << "\ndocuments (CHEQUE.json, SALESLIST.json) are JSON files as in examples/: regular files\n"
           "of at most "
        << zpchj::tools::kMaxDocumentBytes / (1024 * 1024) << " MiB, texts in UTF-8 with control characters escaped\n";
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Qt wants a private runtime folder (for its sockets and locks) and warns
    // on every run without one, as on a machine with no login session; the
    // host gives it one of its own for the run.
    std::optional<QTemporaryDir> runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir.emplace(QDir::tempPath() + QStringLiteral("/zpchj-runtime-XXXXXX"));  // mode 0700
        if (runtimeDir->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
    }

    QTextStream err(stderr);
    if (arguments.isEmpty())
        return usage(err);
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        QTextStream out(stdout);
        usage(out);
        return 0;
    }
    for (const Command &c : kCommands)
        if (name == QLatin1String(c.name))
            return c.run(arguments);
    err << "zpchj-host: unknown command \"" << name << "\"\n";
    return usage(err);
}
