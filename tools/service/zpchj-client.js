// SPDX-License-Identifier: Apache-2.0
// The JavaScript client of zpchj-service, the local print service: an ES
// module without dependencies. A page of an allowed origin prints a cheque
// or a sales list on the clerk's desk:
//
//   import { printCheque, printSalesList, printers, ZpchjError } from "./zpchj-client.js";
//   try {
//     const result = await printCheque({ payee: "上海某某商贸有限公司", amount: "1234.50" });
//     // result.outcome: "printed", "not printed", "failed", "held" or "unknown";
//     // result.printer, result.file, result.job, result.pages, result.reason
//   } catch (e) {
//     if (e instanceof ZpchjError) alert(`错误 ${e.number}：${e.message}`);
//   }
//
// Each call's promise is settled when the dialog closes. A print that ran
// resolves whatever its outcome; only a refusal rejects, with a ZpchjError
// carrying the service's number and Chinese message (or one of the numbers
// below when the service could not be reached). Only "printed" means the
// document reached its printer or file; "held" and "unknown" mean: look at
// the printer before printing again.

/** The service's address when nothing else is set. */
export const DEFAULT_SERVICE_URL = "http://127.0.0.1:17380";

/** The largest document the service takes (16 MiB of UTF-8 JSON). */
export const MAX_DOCUMENT_BYTES = 16 * 1024 * 1024;

/** Numbers of errors found on this side, beside the service's own (10xx to 15xx). */
export const CLIENT_ERRORS = Object.freeze({
  UNREACHABLE: 2001, // no answer: not running, or this page's origin is not allowed
  BAD_ANSWER: 2002, // an answer that is not the service's JSON
  TOO_LARGE: 1401, // the document is larger than the service takes (its own number)
});

/** A refusal, with the service's error number and its message. */
export class ZpchjError extends Error {
  constructor(number, message, status = 0) {
    super(message);
    this.name = "ZpchjError";
    this.number = number;
    this.status = status;
  }
}

let serviceUrl = DEFAULT_SERVICE_URL;

/** Sets the service's address for the calls that follow ("http://127.0.0.1:17380"). */
export function setServiceUrl(url) {
  serviceUrl = String(url).replace(/\/+$/, "");
}

async function call(path, init = {}) {
  let response;
  try {
    response = await fetch(serviceUrl + path, { cache: "no-store", ...init });
  } catch (e) {
    throw new ZpchjError(
      CLIENT_ERRORS.UNREACHABLE,
      "无法连接打印服务：它没有运行，或本网页的来源未获准（设置文件 [service] 节的 Origins）",
    );
  }
  let body;
  try {
    body = await response.json();
  } catch (e) {
    throw new ZpchjError(CLIENT_ERRORS.BAD_ANSWER, "打印服务的回答不是 JSON", response.status);
  }
  if (!response.ok) {
    const error = (body && body.error) || {};
    throw new ZpchjError(
      Number.isInteger(error.number) ? error.number : CLIENT_ERRORS.BAD_ANSWER,
      typeof error.message === "string" ? error.message : `打印服务回答 ${response.status}`,
      response.status,
    );
  }
  return body;
}

function post(path, doc) {
  const text = typeof doc === "string" ? doc : JSON.stringify(doc);
  if (new TextEncoder().encode(text).length > MAX_DOCUMENT_BYTES) {
    return Promise.reject(new ZpchjError(CLIENT_ERRORS.TOO_LARGE, "请求正文超过 16 MiB，拒绝"));
  }
  return call(path, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: text,
  });
}

/** Opens the cheque dialog with {payee, amount}; resolves with the print result when it closes. */
export function printCheque(doc) {
  return post("/v1/cheque", doc);
}

/**
 * Opens the sales-list dialog with {header: [6 texts], lines: [[8 texts], ...],
 * total_amount, total_tax, row_count?}; resolves with the print result when it closes.
 */
export function printSalesList(doc) {
  return post("/v1/saleslist", doc);
}

/** The printers the dialogs list after "无": the CUPS printers, then "另存为 PDF". */
export async function printers() {
  return (await call("/v1/printers")).printers;
}

/** {service, version, api, ready, busy}: whether the service runs and has no dialog open. */
export function status() {
  return call("/v1/status");
}
