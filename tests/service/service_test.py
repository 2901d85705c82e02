# SPDX-License-Identifier: Apache-2.0
"""zpchj-service end to end: the example page in headless Chromium prints
through the service's scripted dialogs to "另存为 PDF"; pages of other
origins, forged requests, a second request while a dialog is open, and
requests too large or never finished are refused while the service keeps
answering. Skips the browser tests, saying why, where Chromium cannot start.

Usage: service_test.py (the build folder from ZPCHJ_BINARY_DIR)
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import service_harness as h  # noqa: E402

BINARY_DIR = Path(os.environ.get("ZPCHJ_BINARY_DIR", h.SOURCE_DIR / "build"))
SERVICE = BINARY_DIR / "bin/zpchj-service"
HOST = BINARY_DIR / "bin/zpchj-host"
EXAMPLES = h.SOURCE_DIR / "examples"


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True, timeout=60, check=True).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", str(path), "-"], capture_output=True, text=True, timeout=60,
                          check=True).stdout


class ServiceCase(unittest.TestCase):
    """A fresh service for each test, stopped by the test, within bounds."""

    origins = ()
    script = h.PRINT_TO_PDF
    request_timeout = None

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="zpchj-service-test-")
        self.addCleanup(self.folder.cleanup)
        self.site = h.StaticSite()
        self.addCleanup(self.site.stop)
        self.service = h.Service(SERVICE, self.folder.name, origins=self.allowed(), script=self.script,
                                 request_timeout=self.request_timeout)
        self.addCleanup(self.stop_service)

    def allowed(self):
        return [self.site.origin]

    def stop_service(self):
        if self.service.process.poll() is None:
            self.assertEqual(self.service.stop(), 0, self.service.log())

    def token_headers(self):
        return {"Authorization": "Bearer " + self.service.token}

    def assert_answers(self):
        status, _, body = h.request(self.service.port, "GET", "/v1/status", headers=self.token_headers())
        self.assertEqual(status, 200)
        self.assertEqual(body["service"], "zpchj-service")

    def assert_error(self, status, body, expected_status, number):
        self.assertEqual(status, expected_status, body)
        self.assertEqual(body["error"]["number"], number, body)
        self.assertTrue(body["error"]["message"], body)


class BrowserCase(ServiceCase):
    @classmethod
    def setUpClass(cls):
        cls.browser_folder = tempfile.TemporaryDirectory(prefix="zpchj-chromium-")
        try:
            cls.browser = h.Browser(cls.browser_folder.name)
        except h.Unavailable as e:
            cls.browser_folder.cleanup()
            raise unittest.SkipTest("skipped: %s" % e)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.browser_folder.cleanup()

    def page(self, site=None):
        return "%s/index.html?service=%s" % ((site or self.site).origin, self.service.url)


class PageInChromium(BrowserCase):
    def test_the_page_prints_both_documents_and_shows_what_is_on_disk(self):
        cases = [("print-cheque", EXAMPLES / "cheque.json", "支票"), ("print-saleslist", EXAMPLES / "saleslist.json", "发票清单")]
        for button, document, prefix in cases:
            with self.subTest(button=button):
                before = set(self.service.pdfs())
                state, shown = self.browser.press(self.page(), button)
                self.assertEqual(state, "done", shown)
                self.assertEqual(shown["outcome"], "printed", shown)
                self.assertEqual(shown["printer"], "另存为 PDF")
                self.assertIsNone(shown["reason"])
                new = sorted(set(self.service.pdfs()) - before)
                self.assertEqual([str(p) for p in new], [shown["file"]])
                pdf = Path(shown["file"])
                self.assertTrue(pdf.name.startswith(prefix), pdf.name)
                self.assertEqual(pdf.read_bytes()[:5], b"%PDF-")
                self.assertEqual(pdf_pages(pdf), shown["pages"])
                text = pdf_text(pdf)
                doc = json.loads(document.read_text(encoding="utf-8"))
                if "payee" in doc:
                    self.assertEqual(shown["pages"], 1)
                    self.assertIn(doc["payee"], text)
                else:
                    self.assertEqual(shown["pages"], 2)  # 30 lines, 26 a page
                    self.assertIn(doc["lines"][0][0], text)
                    self.assertIn(doc["lines"][-1][0], text)
        log = self.service.log()
        self.assertNotIn(json.loads((EXAMPLES / "cheque.json").read_text(encoding="utf-8"))["payee"], log)

    def test_a_page_of_an_origin_not_allowed_is_refused_and_no_dialog_opens(self):
        other = h.StaticSite()  # another port: another origin
        self.addCleanup(other.stop)
        state, shown = self.browser.press(self.page(other), "print-cheque")
        self.assertEqual(state, "error")
        self.assertEqual(shown["error"]["number"], 2001)  # the browser hides the 403 from the page
        log = self.service.log()
        self.assertIn("OPTIONS /v1/cheque origin %s: 403" % other.origin, log)
        self.assertNotIn("POST /v1/cheque", log)
        self.assertEqual(self.service.pdfs(), [])
        self.assert_answers()


class ForgedRequests(ServiceCase):
    def test_requests_without_the_browser_or_the_token_are_refused_before_any_dialog(self):
        url = self.service.url + "/v1/cheque"
        cheque = "@" + str(EXAMPLES / "cheque.json")
        allowed = self.site.origin
        cases = [
            ("forged allowed origin", ["-H", "Origin: " + allowed, "--data-binary", cheque], 1104),
            ("forged other origin", ["-H", "Origin: http://evil.example", "--data-binary", cheque], 1101),
            ("null origin", ["-H", "Origin: null", "-H", "Sec-Fetch-Mode: cors", "--data-binary", cheque], 1101),
            ("no origin, no token", ["--data-binary", cheque], 1102),
            ("wrong token", ["-H", "Authorization: Bearer 00", "--data-binary", cheque], 1103),
            ("allowed origin, wrong token",
             ["-H", "Origin: " + allowed, "-H", "Authorization: Bearer 00", "--data-binary", cheque], 1103),
            ("rebound host name", ["-H", "Host: evil.example:%d" % self.service.port, "-H",
                                   "Authorization: Bearer " + self.service.token, "--data-binary", cheque], 1105),
        ]
        for name, arguments, number in cases:
            with self.subTest(name):
                status, body = h.curl(url, *arguments)
                self.assert_error(status, body, 403, number)
        self.assertEqual(self.service.pdfs(), [])
        self.assertNotIn("POST /v1/cheque: 200", self.service.log())
        self.assert_answers()

    @unittest.skipUnless(os.getuid() == 0 and shutil.which("setpriv"),
                         "skipped: needs root and setpriv to send as another user")
    def test_another_user_of_the_desk_is_refused_even_with_the_token(self):
        status, body = h.curl(self.service.url + "/v1/status", "-H", "Authorization: Bearer " + self.service.token,
                              prefix=["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"])
        self.assert_error(status, body, 403, 1106)
        self.assert_answers()

    def test_preflight_answers_cors_and_private_network_access_for_allowed_origins_only(self):
        asks = {"Access-Control-Request-Method": "POST", "Access-Control-Request-Headers": "content-type",
                "Access-Control-Request-Private-Network": "true"}
        status, headers, _ = h.request(self.service.port, "OPTIONS", "/v1/cheque",
                                       headers={"Origin": self.site.origin, **asks})
        self.assertEqual(status, 204)
        self.assertEqual(headers["access-control-allow-origin"], self.site.origin)
        self.assertEqual(headers["access-control-allow-private-network"], "true")
        self.assertIn("POST", headers["access-control-allow-methods"])
        status, headers, body = h.request(self.service.port, "OPTIONS", "/v1/cheque",
                                          headers={"Origin": "http://evil.example", **asks})
        self.assert_error(status, body, 403, 1101)
        self.assertNotIn("access-control-allow-origin", headers)
        self.assertNotIn("access-control-allow-private-network", headers)

    def test_a_document_that_is_not_valid_gets_zpchj_hosts_refusal(self):
        bad = Path(self.folder.name) / "bad.json"
        bad.write_text('{"payee": "某某", "amount": 12}', encoding="utf-8")
        status, _, body = h.request(self.service.port, "POST", "/v1/cheque", body=bad.read_bytes(),
                                    headers=self.token_headers())
        self.assert_error(status, body, 400, 1001)
        host = subprocess.run([str(HOST), "cheque", str(bad), "--close"], capture_output=True, timeout=60,
                              env={**os.environ, "LC_ALL": "zh_CN.UTF-8"})
        refusal = host.stderr.decode("utf-8").strip().split(str(bad) + ": ", 1)[1]
        self.assertTrue(body["error"]["message"].endswith("/v1/cheque: " + refusal), (body, refusal))
        self.assertEqual(self.service.pdfs(), [])


class OneDialogAtATime(ServiceCase):
    script = None  # the dialog stays open on the offscreen screen until the service stops

    def test_a_second_request_while_the_dialog_is_open_is_busy_and_the_first_is_answered_at_the_stop(self):
        first = {}

        def open_dialog():
            first["answer"] = h.request(self.service.port, "POST", "/v1/cheque",
                                        body=(EXAMPLES / "cheque.json").read_bytes(), headers=self.token_headers(),
                                        timeout=60)

        thread = threading.Thread(target=open_dialog)
        thread.start()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            _, _, status = h.request(self.service.port, "GET", "/v1/status", headers=self.token_headers())
            if status["busy"]:
                break
            time.sleep(0.1)
        self.assertTrue(status["busy"])
        self.assertFalse(status["ready"])
        for path in ("/v1/cheque", "/v1/saleslist"):
            document = EXAMPLES / ("cheque.json" if path == "/v1/cheque" else "saleslist.json")
            status, _, body = h.request(self.service.port, "POST", path, body=document.read_bytes(),
                                        headers=self.token_headers())
            self.assert_error(status, body, 409, 1301)
        self.assertEqual(self.service.stop(), 0, self.service.log())
        thread.join(30)
        status, _, body = first["answer"]
        self.assertEqual(status, 200)
        self.assertEqual(body["outcome"], "not printed")
        self.assertFalse((Path(self.service.runtime) / "zpchj-service.token").exists())


class Limits(ServiceCase):
    request_timeout = 2

    def test_oversized_unfinished_and_chunked_requests_are_refused_and_the_service_goes_on(self):
        port = self.service.port
        token = self.token_headers()
        big = b"{" + b" " * (17 * 1024 * 1024) + b"}"
        status, _, body = h.request(port, "POST", "/v1/saleslist", body=big, headers=token)
        self.assert_error(status, body, 413, 1401)
        self.assert_answers()

        # Headers never finished: refused with 408 when the time is up.
        with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
            s.sendall(b"POST /v1/cheque HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n")
            started = time.monotonic()
            data = b""
            while True:
                chunk = s.recv(4096)
                if not chunk:
                    break
                data += chunk
            self.assertLess(time.monotonic() - started, 20)
        self.assertTrue(data.startswith(b"HTTP/1.1 408 "), data)
        self.assertEqual(json.loads(data.split(b"\r\n\r\n", 1)[1])["error"]["number"], 1403)
        self.assert_answers()

        # A page of an allowed origin can read the refusal; one of another
        # origin cannot.
        for origin, readable in ((self.site.origin, True), ("http://elsewhere.example", False)):
            with self.subTest(origin=origin):
                status, headers, body = h.request(port, "POST", "/v1/cheque", headers={
                    "Content-Length": str(17 * 1024 * 1024), "Origin": origin, **token})
                self.assert_error(status, body, 413, 1401)
                self.assertEqual(headers.get("access-control-allow-origin"), origin if readable else None)

        cases = [
            ("headers too large", {"X-Filler": "x" * (20 * 1024), **token}, b"{}", 431, 1402),
            ("body announced too large", {"Content-Length": str(17 * 1024 * 1024), **token}, None, 413, 1401),
        ]
        for name, headers, body_bytes, expected, number in cases:
            with self.subTest(name):
                try:
                    status, _, body = h.request(port, "POST", "/v1/cheque", body=body_bytes, headers=headers)
                except (ConnectionResetError, BrokenPipeError):
                    self.fail("the connection was cut without an answer")
                self.assert_error(status, body, expected, number)
                self.assert_answers()
        # A client that waits for "100 Continue" before its body gets it, and
        # then its answer.
        cheque = (EXAMPLES / "cheque.json").read_bytes()
        with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
            s.sendall(b"POST /v1/cheque HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                      b"Authorization: Bearer wrong\r\nContent-Length: %d\r\n\r\n" % len(cheque))
            self.assertEqual(s.recv(4096), b"HTTP/1.1 100 Continue\r\n\r\n")
            s.sendall(cheque)
            data = b""
            while b"\r\n\r\n{" not in data or not data.endswith(b"\n"):
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
        self.assertIn(b"HTTP/1.1 403 ", data)
        with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
            s.sendall(b"POST /v1/cheque HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n")
            data = s.recv(65536)
        self.assertTrue(data.startswith(b"HTTP/1.1 411 "), data)
        self.assert_answers()
        self.assertEqual(self.service.pdfs(), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
