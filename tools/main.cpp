// SPDX-License-Identifier: Apache-2.0
// zpchj-host: a small host program that uses libzpchj.so as an invoicing
// application does, one subcommand per job.

#include "core/pid_tagged.h"
#include "core/translation.h"
#include "tools/commands.h"
#include "tools/host_document.h"
#include "tools/host_driver.h"

#include <zpchj.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

using zpchj::translate;

// One row of the subcommand table. The table serves both the listing that commands() prints and
// the lookup in main(), so a row added to it is documented and runnable at once. The fields point
// to string literals and a free function, which lets the table be constexpr with nothing to own or
// release.
struct Command {
    const char *name;
    // Printed as it stands, untranslated, unlike summary; empty for a subcommand that takes none.
    const char *arguments;
    const char *summary;
    // Receives what follows the subcommand's name, and its return value becomes the exit status of
    // the process.
    int (*run)(const QStringList &arguments);
};

// Rows are listed in this order, and main() runs the first whose name matches, so names must
// differ. The summaries are only marked for translation here: the table is a compile-time
// constant, while the user's language is loaded at run time, so translated() looks each one up
// when it is printed.
constexpr Command kCommands[] = {
    {"demo", "CHEQUE.json SALESLIST.json",
     QT_TRANSLATE_NOOP(
         "zpchj-host",
         "fill the document store from the two files, show what the library computes and the commands that print them"),
     zpchj::tools::runDemo},
    {"cheque", "(--payee TEXT --amount TEXT | CHEQUE.json) [--pdf-dir DIR] [--result-json FILE] [actions]",
     QT_TRANSLATE_NOOP("zpchj-host", "open the cheque dialog; actions run in order once it is shown"),
     zpchj::tools::runChequeDialog},
    {"saleslist", "SALESLIST.json [--pdf-dir DIR] [--result-json FILE] [actions]",
     QT_TRANSLATE_NOOP("zpchj-host", "open the sales-list dialog; actions run in order once it is shown"),
     zpchj::tools::runSalesListDialog},
    {"printers", "",
     QT_TRANSLATE_NOOP("zpchj-host", "list the printers in the order the dialogs show them after \"无\""),
     zpchj::tools::runPrinters},
    {"calibrate", "cheque|saleslist [--printer NAME] [--pdf-dir DIR]",
     QT_TRANSLATE_NOOP("zpchj-host",
                       "print the document's calibration sheet on plain paper (default printer \"另存为 PDF\")"),
     zpchj::tools::runCalibrate},
    {"preview", "cheque|saleslist DOCUMENT.json [--pages A-B] --png DIR",
     QT_TRANSLATE_NOOP("zpchj-host",
                       "write what the dialog's 预览 shows, one PNG per page at 150 dpi, with the stored printer, "
                       "shifts and options;\n"
                       "      replaces only regular files of the page names, never through a symbolic link"),
     zpchj::tools::runPreview},
};

// The actions of cheque and saleslist (forms/dialog_script.h), one line each.
struct Action {
    // The text as the user types it, printed untranslated; for kExitStatuses it holds the status
    // number instead.
    const char *option;
    const char *summary;
};

// Help text only: the arguments themselves are read by forms::parseScriptActions, so a row here
// does not make an action work. A change to the actions has to be carried over by hand to this
// table and to the short list in host_driver.cpp.
constexpr Action kActions[] = {
    {"--type NAME=TEXT",
     QT_TRANSLATE_NOOP("zpchj-host", "focus the text box, replace its text key by key, then Tab on")},
    {"--key NAME=KEYCODE",
     QT_TRANSLATE_NOOP("zpchj-host", "press a key in the control (13 Enter, 27 Esc, 38 Up, 40 Down)")},
    {"--click NAME",
     QT_TRANSLATE_NOOP("zpchj-host",
                       "click the control (Cm2 打印; 打印设置: Cm5 on the cheque, Cm1 on the sales list)")},
    {"--dblclick NAME", QT_TRANSLATE_NOOP("zpchj-host", "double-click the control")},
    {"--printer TEXT",
     QT_TRANSLATE_NOOP("zpchj-host", "choose that entry of the printer list Cb1 (open 打印设置 first)")},
    {"--answer ok|cancel", QT_TRANSLATE_NOOP("zpchj-host", "the answer for the next message box")},
    {"--box-screenshot FILE.png",
     QT_TRANSLATE_NOOP("zpchj-host", "show the next message box, save a picture of it and answer 确定")},
    {"--save-as FILE|cancel",
     QT_TRANSLATE_NOOP("zpchj-host", "where the next PDF is saved when 打印 asks (另存为 PDF without --pdf-dir)")},
    {"--dump FILE", QT_TRANSLATE_NOOP("zpchj-host", "write every control's state as JSON, keyed by name")},
    {"--screenshot FILE.png", QT_TRANSLATE_NOOP("zpchj-host", "save a picture of the dialog")},
    {"--close", QT_TRANSLATE_NOOP("zpchj-host", "press 退出")},
};

// The exit statuses of every subcommand.
constexpr Action kExitStatuses[] = {
    {"0",
     QT_TRANSLATE_NOOP("zpchj-host",
                       "ended as asked: printed, or the dialog closed on purpose; the list or sheet shown")},
    {"1",
     QT_TRANSLATE_NOOP("zpchj-host",
                       "failure, with a message: a document, the component, an action, the settings, or a\n"
                       "     print that did not wholly reach its printer or file")},
    {"2", QT_TRANSLATE_NOOP("zpchj-host", "wrong usage")},
    {"3",
     QT_TRANSLATE_NOOP("zpchj-host",
                       "held: CUPS has the job but it had not come out when the wait ended (a held job, a\n"
                       "     paused, stopped or unreachable printer); look before printing again")},
    {"4",
     QT_TRANSLATE_NOOP("zpchj-host",
                       "unknown: the document was sent but CUPS never told what became of it; look at the\n"
                       "     printer and its queue before printing again")},
    {"5",
     QT_TRANSLATE_NOOP("zpchj-host",
                       "cheque, saleslist: the print reached its printer (printed, held or unknown, as the\n"
                       "     result line says) but the --result-json file could not be written or the dialog's\n"
                       "     settings could not be saved afterwards: do not print it again")},
};

// A message marked in a table above, in the user's language.
QString translated(const char *source)
{
    // The context has to be the one the QT_TRANSLATE_NOOP marks name, since a text is looked up by
    // context and source together; under another context the English would come back.
    return zpchj::translate("zpchj-host", source);
}

// Shared by usage() and help(), so the caller picks the stream: stderr after a mistake, stdout
// when help was asked for.
void commands(QTextStream &out)
{
    out << translate("zpchj-host", "usage: zpchj-host COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const Command &c : kCommands)
        out << "  " << c.name << ' ' << c.arguments << "\n      " << translated(c.summary) << '\n';
    // These two options are not rows of kCommands, because main() answers them before it searches
    // the table, so they are listed by hand.
    out << "  --help, -h\n      " << translate("zpchj-host", "the commands, actions, documents and exit statuses")
        << '\n';
    out << "  --version\n      "
        << translate("zpchj-host", "the version of zpchj-host and of the component it is built with") << '\n';
}

// Returns the wrong-usage status 2, so that main() can print the text and end in one statement.
int usage(QTextStream &out)
{
    commands(out);
    out << '\n'
        << translate("zpchj-host", "zpchj-host --help shows the actions, the documents and the exit statuses") << '\n';
    return 2;
}

void help(QTextStream &out)
{
    commands(out);
    out << '\n'
        << translate("zpchj-host",
                     "--pdf-dir DIR stores DIR as the folder of the printer \"另存为 PDF\" in the settings file\n")
        << '\n'
        << translate(
               "zpchj-host",
               "after the dialog closes, cheque and saleslist write one result line on stdout: the outcome,\n"
               "the printer, the file or job, the pages, the reason; --result-json FILE writes the same to FILE\n"
               "as one JSON object with the keys outcome (\"printed\", \"not printed\", \"failed\", \"held\",\n"
               "\"unknown\"), printer, file, job, pages and reason, null where there is nothing. FILE is checked\n"
               "before the dialog opens (wrong usage if it cannot be written): it must be absent in a writable\n"
               "folder, or a regular file (or a link to one), not standard output; it is replaced in one step,\n"
               "never half written\n")
        << '\n'
        << translate("zpchj-host",
                     "a CUPS job is followed until CUPS reports it completed, held, stopped, aborted or cancelled,\n"
                     "for at most the seconds of key Wait of section [cups] of the settings file (0 to 600, 30\n"
                     "when absent or not a whole number in that range)\n")
        << '\n'
        << translate("zpchj-host", "actions of cheque and saleslist, run in order once the dialog is shown:\n");
    // The field width stays in force for every later item, so it is set back to 0 before the
    // summary, which would otherwise be padded too. For example, "--close" has 7 characters and
    // gets 17 spaces after it.
    for (const Action &a : kActions)
        out << "  " << qSetFieldWidth(24) << Qt::left << a.option << qSetFieldWidth(0) << translated(a.summary) << '\n';
    // The limit is computed from the constant the loaders share: 16 * 1024 * 1024 bytes divided by
    // 1024 * 1024 gives 16. The division is a whole-number one, so a limit that is not a whole
    // count of MiB would be shown rounded down.
    out << '\n'
        << translate("zpchj-host",
                     "documents (CHEQUE.json, SALESLIST.json) are JSON files as in examples/ (installed:\n"
                     "/usr/share/doc/zpchj-tools/examples/): regular files of at most %1 MiB, texts in UTF-8 with\n"
                     "control characters escaped\n")
               .arg(zpchj::tools::kMaxDocumentBytes / (1024 * 1024))
        << '\n'
        << translate("zpchj-host", "exit status:\n");
    // Two spaces, one digit and two spaces put the summary at column 5, which is why the
    // continuation lines inside the summaries begin with five spaces. A status of two digits would
    // break that alignment.
    for (const Action &a : kExitStatuses)
        out << "  " << a.option << "  " << translated(a.summary) << '\n';
    out << '\n' << translate("zpchj-host", "more in the manual page: man zpchj-host") << '\n';
}

}  // namespace

// Prepares the environment and the language first, then dispatches on the first argument. No
// application object is created here: chooseScreen() in host_driver.cpp tests for one before it
// decides whether to go offscreen, and the Qt calls made here are static ones that work without
// it.
int main(int argc, char *argv[])
{
    // Built from argv because QCoreApplication::arguments() needs an application object. The
    // program name is skipped, and the bytes are decoded in the locale's encoding, so a payee or
    // path outside ASCII arrives intact.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Qt wants a private runtime folder (for its sockets and locks) and warns
    // on every run without one, as on a machine with no login session; the
    // host gives it one of its own for the run. Its name carries the process
    // id, so the folders of runs that were killed are found and removed here.
    std::optional<QTemporaryDir> runtimeDir;
    // A variable set to nothing counts as absent; a folder the session provides is left alone. The
    // optional is declared outside this block because its destructor deletes the folder, which has
    // to last until the subcommand has returned.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // One prefix for both the sweep and the new name: if they differed, folders left behind
        // would no longer be found. Process 4711 gets zpchj-runtime-4711- followed by six random
        // characters in place of the X's.
        const QString prefix = QStringLiteral("zpchj-runtime-");
        zpchj::removeStaleTaggedFolders(QDir::tempPath(), prefix);
        runtimeDir.emplace(QDir::tempPath() + u'/' + prefix + QString::number(QCoreApplication::applicationPid())
                           + QStringLiteral("-XXXXXX"));  // mode 0700
        // When the folder cannot be created the variable stays unset and the run goes on
        // regardless.
        if (runtimeDir->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
    }

    // Its messages in the user's language (LC_ALL, LC_MESSAGES, LANG), before
    // anything is said; English when there is no translation for it.
    zpchj::loadTranslation(QStringLiteral("zpchj-host"), QStringLiteral(":/i18n"));

    // The stream is buffered and writes out when it is destroyed, so the returns below need no
    // flush. Nothing is pending in it while a subcommand runs with its own streams.
    QTextStream err(stderr);
    if (arguments.isEmpty())
        return usage(err);
    // Taking the name off leaves the subcommand just its own arguments: "cheque --payee A --amount
    // 1" passes on four. The empty list was dealt with above, as takeFirst() must not be called on
    // one.
    const QString name = arguments.takeFirst();
    // Recognised only in first place; after a subcommand it is that subcommand's to judge.
    // "printers --help", for instance, prints the usage of printers and ends with status 2.
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        QTextStream out(stdout);
        help(out);
        return 0;
    }
    if (name == QLatin1String("--version")) {
        // The component is linked in, so its version is the program's.
        QTextStream out(stdout);
        out << "zpchj-host " << ZPCHJ_VERSION_STRING << '\n';
        return 0;
    }
    // The match is exact and case-sensitive, with no abbreviations: "print" does not select
    // printers.
    for (const Command &c : kCommands)
        if (name == QLatin1String(c.name))
            return c.run(arguments);
    // The wrong word is named before the listing, and both go to stderr, so stdout stays empty for
    // a script reading it.
    err << translate("zpchj-host", "zpchj-host: unknown command \"%1\"").arg(name) << '\n';
    return usage(err);
}
