// SPDX-License-Identifier: Apache-2.0
#pragma once
// The print service's HTTP answers (API version 1, paths under /v1/):
//   POST /v1/cheque      the cheque document (JSON as examples/cheque.json):
//                        opens the cheque dialog on the clerk's screen and
//                        answers when it closes, with the print result (the
//                        keys of zpchj-host --result-json)
//   POST /v1/saleslist   the same for the sales list
//   GET  /v1/printers    {"printers": [...], "message": text or null}, the
//                        names zpchj-host printers lists
//   GET  /v1/status      {"service", "version", "api", "ready", "busy"}
//   OPTIONS on each      the CORS preflight
// One dialog at a time: a request for a dialog while one is open is answered
// at once with 409 (errors::kBusy); nothing waits in a queue. Every other
// refusal is a JSON error (service_errors.h). Nothing of a document is
// written anywhere but into the dialog: the log on stderr says the method,
// the path, the origin and the status, never the body.

#include "forms/dialog_script.h"
#include "tools/service/service_access.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QHttpServerRequest;
class QTcpSocket;

namespace zpchj::forms {
class Form;
}

namespace zpchj::service {

// The test-only script of --script-file: zpchj-host's dialog actions, one
// argument a line, under a heading [cheque] or [saleslist]; run on every
// dialog of that kind once it is shown. Blank lines and lines starting
// with # are skipped.
struct DialogScripts {
    std::optional<std::vector<forms::ScriptAction>> cheque;
    std::optional<std::vector<forms::ScriptAction>> salesList;
};

// Reads a script file; throws zpchj::RuntimeError with a message when it
// cannot be read or holds an action zpchj-host would refuse.
DialogScripts readDialogScripts(const QString &path);

class PrintService : public QAbstractHttpServer {
    Q_OBJECT
public:
    PrintService(QByteArray token, DialogScripts scripts, QObject *parent = nullptr);

    // Stops the service: the open dialog, if any, is closed (its closing
    // sequence runs, as for 退出; under a message box of its own, once that
    // box is gone) and answered, then the application quits.
    void stop();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    enum class Dialog { Cheque, SalesList };
    struct Answer;
    struct Document;

    void openDialog(Dialog dialog, const QByteArray &body, const QString &path, const std::shared_ptr<Answer> &answer);
    void runDialog(Dialog dialog, const Document &document, const std::shared_ptr<Answer> &answer);
    void closeOpenDialog();

    QByteArray m_token;
    DialogScripts m_scripts;
    bool m_busy = false;
    bool m_stopping = false;
    forms::Form *m_openForm = nullptr;
};

}  // namespace zpchj::service
