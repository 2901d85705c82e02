// SPDX-License-Identifier: Apache-2.0
#include "tools/service/print_service.h"

#include "automation/zpchj.h"
#include "core/runtime_error.h"
#include "forms/dialog_form.h"
#include "forms/dialog_message_box.h"
#include "print/system_printers.h"
#include "tools/host_document.h"
#include "tools/result_json.h"
#include "tools/service/request_guard.h"
#include "tools/service/service_errors.h"
#include "tools/service/service_messages.h"

#include <zpchj.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <utility>

namespace zpchj::service {

using tools::ChequeDocument;
using tools::SalesListDocument;

// The document of one dialog request, read once.
struct PrintService::Document {
    // openDialog fills the one field that fits the request's path and refuses the request if it
    // stays empty, so runDialog dereferences it without a test.
    std::optional<ChequeDocument> cheque;
    std::optional<SalesListDocument> salesList;
};

// Collects the lines under each heading and parses them once the whole file is read. A heading
// that comes twice goes on adding to the same list. An unreadable file or a misplaced action
// throws RuntimeError.
DialogScripts readDialogScripts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw RuntimeError(errors::kDocumentInvalid, (path + QStringLiteral(": ") + file.errorString()).toStdString());
    QStringList cheque;
    QStringList salesList;
    QStringList *section = nullptr;
    bool hasCheque = false;
    bool hasSalesList = false;
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Blank lines and comments count too, so the number in the error matches the one an editor
        // shows.
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("[cheque]")) {
            section = &cheque;
            hasCheque = true;
        } else if (line == QLatin1String("[saleslist]")) {
            section = &salesList;
            hasSalesList = true;
        } else if (!section) {
            throw RuntimeError(errors::kDocumentInvalid,
                               QStringLiteral("%1:%2: an action before [cheque] or [saleslist]")
                                   .arg(path)
                                   .arg(lineNumber)
                                   .toStdString());
        } else {
            *section << line;
        }
    }
    DialogScripts scripts;
    // The heading alone decides: with no lines under it the script is still set, whereas a missing
    // heading leaves the optional empty and runDialog runs no actions for that dialog.
    if (hasCheque)
        scripts.cheque = forms::parseScriptActions(cheque);
    if (hasSalesList)
        scripts.salesList = forms::parseScriptActions(salesList);
    return scripts;
}

// One request's answer: written once, with the headers every answer of the
// service carries, and the connection closed after it (one request per
// connection, see request_guard.h). The socket may go while a dialog is
// open (the page closed): then nothing is written.
struct PrintService::Answer {
    Answer(QHttpServerResponder &&r, QTcpSocket *s) : responder(std::move(r)), socket(s) {}

    QHttpServerResponder responder;
    // Becomes null when the socket is deleted, which can happen while a dialog keeps this answer
    // waiting.
    QPointer<QTcpSocket> socket;
    QByteArray method;
    QString path;
    QByteArray origin;                  // as sent, for the log
    std::optional<QString> corsOrigin;  // an allowed origin: CORS headers for it
    bool preflight = false;
    bool privateNetwork = false;  // the preflight asked for Chrome's local network access
    bool sent = false;

    void send(int status, const QByteArray &body)
    {
        // The first answer wins; a later call neither logs nor writes.
        if (sent)
            return;
        // Set before the socket is looked at, so an answer whose client has gone counts as given
        // and is still logged.
        sent = true;
        QTextStream(stderr) << "zpchj-service: " << method << ' ' << path
                            << (origin.isEmpty() ? QString() : QStringLiteral(" origin ") + QString::fromLatin1(origin))
                            << ": " << status << '\n';
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        using Status = QHttpServerResponder::StatusCode;
        responder.writeStatusLine(static_cast<Status>(status));
        if (!body.isEmpty())
            responder.writeHeader("Content-Type", "application/json; charset=utf-8");
        responder.writeHeader("Content-Length", QByteArray::number(body.size()));
        responder.writeHeader("Cache-Control", "no-store");
        responder.writeHeader("X-Content-Type-Options", "nosniff");
        responder.writeHeader("Connection", "close");
        if (corsOrigin) {
            responder.writeHeader("Access-Control-Allow-Origin", corsOrigin->toUtf8());
            // The answer depends on the asking origin, so a cache must not hand one origin's copy
            // to another.
            responder.writeHeader("Vary", "Origin");
            if (preflight) {
                responder.writeHeader("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                responder.writeHeader("Access-Control-Allow-Headers", "Content-Type, Authorization");
                // In seconds: the browser may reuse the preflight's answer for ten minutes.
                responder.writeHeader("Access-Control-Max-Age", "600");
                if (privateNetwork)
                    responder.writeHeader("Access-Control-Allow-Private-Network", "true");
            }
        } else {
            // Needed without CORS headers as well: the same path answers differently once an
            // allowed origin asks.
            responder.writeHeader("Vary", "Origin");
        }
        responder.writeBody(body);
        // Qt closes the connection only after the bytes still waiting have been written.
        socket->disconnectFromHost();
    }

    void sendError(int status, int number, const QString &detail = {}) { send(status, errorBody(number, detail)); }

    void sendJson(const QJsonObject &object) { send(200, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n'); }
};

PrintService::PrintService(QByteArray token, DialogScripts scripts, QObject *parent)
    : QAbstractHttpServer(parent), m_token(std::move(token)), m_scripts(std::move(scripts))
{
}

namespace {

// Gives the error number for a refusal. The 0 stands for None, which handleRequest rules out
// before it calls.
int refusalNumber(Refusal refusal)
{
    switch (refusal) {
    case Refusal::OriginNotAllowed: return errors::kOriginNotAllowed;
    case Refusal::NoOriginNoToken: return errors::kNoOriginNoToken;
    case Refusal::WrongToken: return errors::kWrongToken;
    case Refusal::NotFromBrowser: return errors::kNotFromBrowser;
    case Refusal::NotLoopbackHost: return errors::kNotLoopbackHost;
    case Refusal::None: break;
    }
    return 0;
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    using M = QHttpServerRequest::Method;
    switch (method) {
    case M::Get: return "GET";
    case M::Put: return "PUT";
    case M::Delete: return "DELETE";
    case M::Post: return "POST";
    case M::Head: return "HEAD";
    case M::Options: return "OPTIONS";
    case M::Patch: return "PATCH";
    case M::Connect: return "CONNECT";
    case M::Trace: return "TRACE";
    default: return "?";
    }
}

}  // namespace

// Answers in a fixed order: preflight, access, path, method, stopping, then the work itself. Each
// refusal returns at once, so a later step can rely on the earlier ones. It returns true on every
// path, also when openDialog leaves the answer for later.
bool PrintService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Shared, because a dialog request outlives this call: the timer in openDialog holds the
    // answer until the dialog is done.
    auto answer = std::make_shared<Answer>(makeResponder(request, socket), socket);
    answer->method = methodName(request.method());
    answer->path = request.url().path();

    RequestFacts facts;
    for (const auto &[name, value] : request.headers()) {
        // HTTP header names ignore case, so they are compared in lower case.
        const QByteArray key = name.toLower();
        if (key == "origin")
            facts.origin = value;
        else if (key == "authorization")
            facts.authorization = value;
        else if (key == "sec-fetch-mode")
            facts.fetchMode = value;
        else if (key == "host")
            facts.host = value;
        else if (key == "access-control-request-private-network")
            answer->privateNetwork = value.trimmed().toLower() == "true";
    }
    // Cut to 200 bytes for the log and the error texts only; judgeAccess gets the whole value.
    if (facts.origin)
        answer->origin = facts.origin->left(200);
    const AccessVerdict verdict = judgeAccess(facts, allowedOrigins(), m_token);
    // Set before the first refusal can be sent, so that a page of an allowed origin can read why
    // it was refused.
    answer->corsOrigin = verdict.corsOrigin;

    using M = QHttpServerRequest::Method;
    const M method = request.method();
    const QString &path = answer->path;
    const bool dialogPath = path == QLatin1String("/v1/cheque") || path == QLatin1String("/v1/saleslist");
    const bool readPath = path == QLatin1String("/v1/printers") || path == QLatin1String("/v1/status");

    // A preflight carries neither a token nor Sec-Fetch-Mode: cors; only its
    // origin counts.
    if (method == M::Options) {
        // Makes send add the Allow headers, which it does only when the origin is allowed too.
        answer->preflight = true;
        if (!verdict.corsOrigin) {
            answer->sendError(403, facts.origin ? errors::kOriginNotAllowed : errors::kNoOriginNoToken,
                              QString::fromLatin1(answer->origin));
        } else if (!isLoopbackHost(facts.host)) {
            answer->sendError(403, errors::kNotLoopbackHost);
        } else if (!dialogPath && !readPath) {
            answer->sendError(404, errors::kNoSuchPath, path);
        } else {
            // 204 has no body, and for an empty body send leaves out the Content-Type.
            answer->send(204, {});
        }
        return true;
    }
    // Access is judged before the path, so a refused caller gets 403 whether or not the path
    // exists.
    if (verdict.refusal != Refusal::None) {
        answer->sendError(403, refusalNumber(verdict.refusal), QString::fromLatin1(answer->origin));
        return true;
    }
    if (!dialogPath && !readPath) {
        answer->sendError(404, errors::kNoSuchPath, path);
        return true;
    }
    if ((dialogPath && method != M::Post) || (readPath && method != M::Get)) {
        answer->sendError(405, errors::kMethodNotAllowed, QString::fromLatin1(answer->method));
        return true;
    }
    // Comes before the status path: once stop has been called, /v1/status answers 503 too, not
    // ready or busy.
    if (m_stopping) {
        answer->sendError(503, errors::kStopping);
        return true;
    }

    if (path == QLatin1String("/v1/status")) {
        QJsonObject status;
        status.insert(QStringLiteral("service"), QStringLiteral("zpchj-service"));
        status.insert(QStringLiteral("version"), QStringLiteral(ZPCHJ_VERSION_STRING));
        status.insert(QStringLiteral("api"), 1);
        // An open dialog does not hold this up, since its modal loop goes on serving requests;
        // ready is then false.
        status.insert(QStringLiteral("ready"), !m_busy);
        status.insert(QStringLiteral("busy"), m_busy);
        answer->sendJson(status);
        return true;
    }
    if (path == QLatin1String("/v1/printers")) {
        const auto printers = print::makeSystemPrinters();
        QJsonArray names;
        for (int i = 0; i < printers->count(); ++i)
            names.append(printers->deviceName(i));
        QJsonObject list;
        list.insert(QStringLiteral("printers"), names);
        const QString message = printers->message();
        // A default QJsonValue is null, so "message" is present even when there is nothing to say.
        list.insert(QStringLiteral("message"), message.isEmpty() ? QJsonValue() : QJsonValue(message));
        answer->sendJson(list);
        return true;
    }
    openDialog(path == QLatin1String("/v1/cheque") ? Dialog::Cheque : Dialog::SalesList, request.body(), path, answer);
    return true;
}

void PrintService::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // handleRequest answers every request; kept for the base class.
    Answer answer(makeResponder(request, socket), socket);
    answer.method = methodName(request.method());
    answer.path = request.url().path();
    answer.sendError(404, errors::kNoSuchPath, answer.path);
}

// Refuses with 409 while another dialog request is under way and with 400 for a bad document.
// Otherwise it marks the service busy, schedules runDialog and returns with the answer still open.
void PrintService::openDialog(Dialog dialog, const QByteArray &body, const QString &path,
                              const std::shared_ptr<Answer> &answer)
{
    if (m_busy) {
        answer->sendError(409, errors::kBusy);
        return;
    }
    // The document first: a bad one is refused before any window opens, in
    // the words zpchj-host uses for the same fault in a file.
    QString error;
    auto document = std::make_shared<Document>();
    if (dialog == Dialog::Cheque)
        document->cheque = tools::parseChequeDocument(body, path, error);
    else
        document->salesList = tools::parseSalesListDocument(body, path, error);
    if (!document->cheque && !document->salesList) {
        answer->sendError(400, errors::kDocumentInvalid, error);
        return;
    }
    // Set here and not in the timer, or a second request that comes before the timer fires would
    // start a second dialog.
    m_busy = true;
    // The dialog runs from the event loop, not inside the HTTP server's own
    // call: its modal loop goes on serving the other connections (which are
    // told the service is busy).
    QTimer::singleShot(0, this, [this, dialog, document, answer] {
        // runDialog sends the answer before it returns, so the service turns free only after that.
        runDialog(dialog, *document, answer);
        m_busy = false;
        if (m_stopping) {
            // stop does not quit while the service is busy, so the quit falls to this place. The
            // wait of up to two seconds lets the last answer leave before the event loop ends.
            if (answer->socket)
                answer->socket->waitForBytesWritten(2000);
            QCoreApplication::quit();
        }
    });
}

// Fills the store from the document, runs the dialog and answers with what was printed. The hook
// set on the way reaches the form once it is shown, to run a script, to close it, or to let stop
// find it through m_openForm.
void PrintService::runDialog(Dialog dialog, const Document &document, const std::shared_ptr<Answer> &answer)
{
    // stop may have been called between the scheduling and this call; then no window opens.
    if (m_stopping) {
        answer->sendError(503, errors::kStopping);
        return;
    }
    automation::Zpchj object;
    try {
        if (dialog == Dialog::Cheque)
            tools::fillStore(object, *document.cheque);
        else
            tools::fillStore(object, *document.salesList);
    } catch (const RuntimeError &e) {
        // 422 and not 400: the document could be read, but filling the store with it raised an
        // error, whose number and text are passed on.
        answer->sendError(422, errors::kDocumentRefused,
                          QStringLiteral("错误 %1：%2").arg(e.number()).arg(QString::fromUtf8(e.what())));
        return;
    }

    const std::optional<std::vector<forms::ScriptAction>> &script = dialog == Dialog::Cheque ? m_scripts.cheque
                                                                                             : m_scripts.salesList;
    // On the offscreen platform there is nobody to click.
    const bool unattended = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    // The setting is static and would reach the next request as well, so both ways out after the
    // dialog clear it again.
    if (script && unattended)
        forms::MessageBox::setFallbackAnswer(forms::MessageBox::Answer::Cancel);
    QString actionError;
    // The lambda refers to local variables of this call, so it must be taken out before the
    // function returns; both ways out below do so.
    forms::Form::setNextShownHook([&](forms::Form &form) {
        m_openForm = &form;
        if (script) {
            if (!forms::runScriptActions(form, *script, &actionError))
                QTextStream(stderr) << "zpchj-service: --script-file: " << actionError << '\n';
            // Offscreen, the form closes after its script, since nobody else would close it. On a
            // display a script that ran through leaves it open for the user, and one that failed
            // closes it.
            if (form.isOpen() && (unattended || !actionError.isEmpty()))
                form.close();
        }
        // Covers a stop that came before the form was shown: closeOpenDialog had no form to close
        // then and did not try again.
        if (m_stopping && form.isOpen())
            form.close();
    });
    QJsonObject result;
    try {
        if (dialog == Dialog::Cheque)
            object.zpdy();
        else
            object.fpqddy();
    } catch (const RuntimeError &e) {
        forms::Form::setNextShownHook(nullptr);
        forms::MessageBox::setFallbackAnswer(std::nullopt);
        m_openForm = nullptr;
        // Two errors arrive here. Without a settings message the dialog counts as not opened and
        // the answer is 503; with one, the print result is sent with status 200 and the message in
        // an extra key.
        if (!object.settingsNotSaved()) {
            answer->sendError(503, errors::kDialogCannotOpen, QString::fromUtf8(e.what()));
            return;
        }
        // The dialog ran; what it printed stands, the settings did not save.
        result = tools::printResultJson(object.lastPrint());
        result.insert(QStringLiteral("settings_not_saved"), *object.settingsNotSaved());
        answer->sendJson(result);
        return;
    }
    forms::Form::setNextShownHook(nullptr);
    forms::MessageBox::setFallbackAnswer(std::nullopt);
    m_openForm = nullptr;
    answer->sendJson(tools::printResultJson(object.lastPrint()));
}

// May be called repeatedly; only the first call acts. An idle service quits at once, a busy one
// has its dialog closed and quits from the timer in openDialog after the answer is sent.
void PrintService::stop()
{
    if (m_stopping)
        return;
    // Set before the dialog is closed, because the hook, the timer and new requests all go by it.
    m_stopping = true;
    if (!m_busy) {
        QCoreApplication::quit();
        return;
    }
    closeOpenDialog();
}

void PrintService::closeOpenDialog()
{
    // Also ends the retries: if the dialog has closed by itself in the meantime, the next try
    // finds nothing open and sets no new timer.
    if (!m_busy || !m_openForm || !m_openForm->isOpen())
        return;
    // Not under a message box the dialog has open (the confirmation, a
    // printing box): the dialog's print step is still running beneath it.
    // Closed once the box is gone, as the clerk would close it.
    QWidget *modal = QApplication::activeModalWidget();
    // No modal widget, or the form itself, means nothing lies over the dialog. Otherwise this
    // looks again every 200 ms, so a box that stays open for one second delays the close by about
    // that long.
    if (modal && modal != m_openForm->widget()) {
        QTimer::singleShot(200, this, &PrintService::closeOpenDialog);
        return;
    }
    m_openForm->close();
}

}  // namespace zpchj::service
