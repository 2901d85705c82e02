// SPDX-License-Identifier: Apache-2.0
#include "tools/service/service_messages.h"

#include "tools/service/request_guard.h"
#include "tools/service/service_errors.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zpchj::service {

// Turns the service's error numbers into the Chinese text for the clerk, and that text into the
// JSON body of an answer; the reason phrase of the HTTP status is looked up apart from it. A
// message is chosen by number first, and detail is put in last, only where the text has a place
// for it.
QString errorMessage(int number, const QString &detail)
{
    using namespace errors;
    QString text;
    switch (number) {
    case kDocumentInvalid: text = QStringLiteral("单据无效，没有打开对话框：%1"); break;
    case kDocumentRefused: text = QStringLiteral("组件拒绝了单据，没有打开对话框：%1"); break;
    case kOriginNotAllowed:
        text = QStringLiteral("网页来源 %1 未获准使用打印服务；请管理员把它加入设置文件 [service] 节的 Origins");
        break;
    case kNoOriginNoToken: text = QStringLiteral("请求既没有网页来源（Origin），也没有令牌，拒绝"); break;
    case kWrongToken: text = QStringLiteral("令牌不正确，拒绝"); break;
    case kNotFromBrowser: text = QStringLiteral("请求不是浏览器中的网页发出的，又没有令牌，拒绝"); break;
    case kNotLoopbackHost: text = QStringLiteral("请求的主机名不是本机回环地址，拒绝"); break;
    case kOtherUser: text = QStringLiteral("连接来自本机另一个用户的程序，拒绝"); break;
    case kNoSuchPath: text = QStringLiteral("没有这个地址：%1"); break;
    case kMethodNotAllowed: text = QStringLiteral("这个地址不接受 %1 请求"); break;
    case kBusy: text = QStringLiteral("已有一个打印对话框打开；请先在屏幕上把它打印完或关闭，再重试"); break;
    // The limit is filled in here, so the step after the switch finds no %1 left. The division is
    // of integers: a limit that is not a whole number of MiB is shown rounded down.
    case kBodyTooLarge: text = QStringLiteral("请求正文超过 %1 MiB，拒绝").arg(kMaxBodyBytes / (1024 * 1024)); break;
    case kHeadersTooLarge: text = QStringLiteral("请求头超过 %1 KiB，拒绝").arg(kMaxHeaderBytes / 1024); break;
    case kRequestTimeout: text = QStringLiteral("请求没有及时发送完毕，拒绝"); break;
    case kLengthRequired: text = QStringLiteral("请求须带 Content-Length，不接受分块传输"); break;
    case kMalformedRequest: text = QStringLiteral("请求格式不正确"); break;
    case kTooManyConnections: text = QStringLiteral("等待中的连接过多，请稍后再试"); break;
    case kDialogCannotOpen: text = QStringLiteral("无法打开对话框：%1"); break;
    case kStopping: text = QStringLiteral("打印服务正在退出"); break;
    // A number without a message still gives a text, with the number in it.
    default: text = QStringLiteral("错误 %1").arg(number); break;
    }
    // QString::arg warns when there is no place marker, so texts without one skip it and their
    // detail is dropped. A "%1" inside detail itself stays as it is, since the inserted text is
    // not searched again.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(detail);
    return text;
}

// QJsonDocument escapes quotes and control characters, so detail may hold any text without
// breaking the body.
QByteArray errorBody(int number, const QString &detail)
{
    QJsonObject error;
    error.insert(QStringLiteral("number"), number);
    error.insert(QStringLiteral("message"), errorMessage(number, detail));
    QJsonObject body;
    body.insert(QStringLiteral("error"), error);
    return QJsonDocument(body).toJson(QJsonDocument::Compact) + '\n';
}

// Covers 200, 204 and the statuses that service_errors.h names; another status gets "Error", so a
// new one needs a line here.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

}  // namespace zpchj::service
