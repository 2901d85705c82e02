// SPDX-License-Identifier: Apache-2.0
#pragma once
// The print service's refusals: each a number that stays the same from
// version to version, the HTTP status it comes with, and a message in
// Chinese for the clerk. They are answered as
//   {"error": {"number": 1301, "message": "…"}}
// A print that ran is never an error: its outcome, whatever it is, comes as
// the result object with 200 (docs/service.md).

#include <QString>

namespace zpchj::service {

struct ServiceError {
    int status;  // HTTP status
    int number;  // the service's own error number
    QString message;
};

// Numbers, by group: 10xx the document, 11xx access, 12xx the address,
// 13xx the dialog is busy, 14xx the request itself, 15xx the service.
namespace errors {
inline constexpr int kDocumentInvalid = 1001;     // 400: the same refusal as zpchj-host's
inline constexpr int kDocumentRefused = 1002;     // 422: the component refused a value
inline constexpr int kOriginNotAllowed = 1101;    // 403
inline constexpr int kNoOriginNoToken = 1102;     // 403
inline constexpr int kWrongToken = 1103;          // 403
inline constexpr int kNotFromBrowser = 1104;      // 403
inline constexpr int kNotLoopbackHost = 1105;     // 403
inline constexpr int kOtherUser = 1106;           // 403: the connection comes from another user's program
inline constexpr int kNoSuchPath = 1201;          // 404
inline constexpr int kMethodNotAllowed = 1202;    // 405
inline constexpr int kBusy = 1301;                // 409
inline constexpr int kBodyTooLarge = 1401;        // 413
inline constexpr int kHeadersTooLarge = 1402;     // 431
inline constexpr int kRequestTimeout = 1403;      // 408
inline constexpr int kLengthRequired = 1404;      // 411
inline constexpr int kMalformedRequest = 1405;    // 400
inline constexpr int kTooManyConnections = 1406;  // 503
inline constexpr int kDialogCannotOpen = 1501;    // 503
inline constexpr int kStopping = 1502;            // 503
}  // namespace errors

}  // namespace zpchj::service
