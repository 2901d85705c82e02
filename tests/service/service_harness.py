# SPDX-License-Identifier: Apache-2.0
"""Runs zpchj-service, the example page and headless Chromium for the
service's tests and for `make demo-service`.

Everything lives in a folder of the caller's: the service's settings file
(XDG_CONFIG_HOME, and an empty XDG_CONFIG_DIRS so the desk's defaults stay
out), its runtime folder with the token (XDG_RUNTIME_DIR), the PDF folder and
Chromium's profile; so neither the user's settings nor their token are ever
touched. Every port is chosen free by the system (port 0), every wait is
bounded, and each process started is stopped by the one that started it.
"""
import http.client
import http.server
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2]

# zpchj-host's actions that print the document to "另存为 PDF": 打印设置, the
# printer, 全打 for the sales list, 打印, and OK to the confirmation.
PRINT_TO_PDF = """\
[cheque]
--click
Cm5
--printer
另存为 PDF
--answer
ok
--click
Cm2
[saleslist]
--click
Cm1
--printer
另存为 PDF
--click
Op(1)
--answer
ok
--click
Cm2
"""


class Unavailable(Exception):
    """Chromium (or its driver) cannot start here."""


class StaticSite:
    """The example page with the client and the two documents, served from
    http://127.0.0.1:PORT/ by a thread of this process."""

    def __init__(self):
        files = {
            "/": SOURCE_DIR / "examples/web/index.html",
            "/index.html": SOURCE_DIR / "examples/web/index.html",
            "/zpchj-client.js": SOURCE_DIR / "tools/service/zpchj-client.js",
            "/cheque.json": SOURCE_DIR / "examples/cheque.json",
            "/saleslist.json": SOURCE_DIR / "examples/saleslist.json",
        }
        types = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
                 ".json": "application/json; charset=utf-8"}

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = self.path.split("?", 1)[0]
                file = files.get(path)
                if file is None:
                    self.send_error(404)
                    return
                data = file.read_bytes()
                self.send_response(200)
                self.send_header("Content-Type", types[file.suffix])
                self.send_header("Content-Length", str(len(data)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.origin = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Service:
    """A zpchj-service process with settings of its own under folder."""

    def __init__(self, program, folder, origins=(), script=None, request_timeout=None, pdf_dir=None):
        folder = Path(folder)
        self.folder = folder
        self.config = folder / "config"
        self.runtime = folder / "runtime"
        self.pdf_dir = Path(pdf_dir) if pdf_dir else folder / "pdf"
        for d in (self.config, folder / "system-config", self.runtime, self.pdf_dir):
            d.mkdir(parents=True, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        (self.config / "Xshst.jx").write_text(
            "[service]\nOrigins=%s\n[pdf]\nDir=%s\n" % (" ".join(origins), self.pdf_dir), encoding="utf-8")
        args = [str(program), "--port", "0"]
        if script is not None:
            (folder / "script").write_text(script, encoding="utf-8")
            args += ["--script-file", str(folder / "script")]
        if request_timeout is not None:
            args += ["--request-timeout", str(request_timeout)]
        env = dict(os.environ)
        env.update(XDG_CONFIG_HOME=str(self.config), XDG_CONFIG_DIRS=str(folder / "system-config"),
                   XDG_RUNTIME_DIR=str(self.runtime), QT_QPA_PLATFORM="offscreen")
        self.log_file = open(folder / "service.log", "wb")
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.log_file, env=env)
        line = self._first_line(timeout=30)
        if not line.startswith("zpchj-service: listening on http://127.0.0.1:"):
            self.stop()
            raise RuntimeError("zpchj-service did not start: %r\n%s" % (line, self.log()))
        self.port = int(line.split("127.0.0.1:", 1)[1].split()[0])
        self.url = "http://127.0.0.1:%d" % self.port
        self.token = (self.runtime / "zpchj-service.token").read_text().strip()

    def _first_line(self, timeout):
        deadline = time.monotonic() + timeout
        data = b""
        while not data.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([self.process.stdout], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                break
            chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                break
            data += chunk
        return data.decode("utf-8", "replace").strip()

    def log(self):
        if not self.log_file.closed:
            self.log_file.flush()
        return (self.folder / "service.log").read_text(encoding="utf-8", errors="replace")

    def pdfs(self):
        return sorted(self.pdf_dir.glob("*.pdf"))

    def stop(self, timeout=20):
        """SIGTERM, and SIGKILL if it has not ended within timeout; its exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        self.process.stdout.close()
        self.log_file.close()
        return self.process.returncode


def request(port, method, path, body=None, headers=None, timeout=30, host="127.0.0.1"):
    """One request; (status, headers as a dict of lower-case names, JSON body or None)."""
    connection = http.client.HTTPConnection(host, port, timeout=timeout)
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        data = response.read()
        answer_headers = {k.lower(): v for k, v in response.getheaders()}
        try:
            parsed = json.loads(data) if data else None
        except ValueError:
            parsed = None
        return response.status, answer_headers, parsed
    finally:
        connection.close()


def curl(url, *arguments, timeout=30, prefix=()):
    """curl's answer: (status, JSON body or None); prefix runs it through
    another program (setpriv, to be another user)."""
    out = subprocess.run([*prefix, "curl", "-s", "-m", str(timeout), "-w", "\n%{http_code}", *arguments, url],
                         capture_output=True, timeout=timeout + 10, check=False).stdout.decode("utf-8")
    body, _, status = out.rpartition("\n")
    try:
        parsed = json.loads(body) if body.strip() else None
    except ValueError:
        parsed = None
    return int(status or 0), parsed


class Browser:
    """Headless Chromium driven through its driver (Debian's chromium,
    chromium-driver and python3-selenium)."""

    def __init__(self, folder):
        try:
            from selenium import webdriver
            from selenium.webdriver.chrome.service import Service as DriverService
        except ImportError as e:
            raise Unavailable("python3-selenium is not installed: %s" % e)
        chromium = shutil.which("chromium")
        driver = shutil.which("chromedriver")
        if not chromium or not driver:
            raise Unavailable("chromium or chromedriver is not installed")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        profile = tempfile.mkdtemp(prefix="chromium-", dir=str(folder))
        for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                  "--no-first-run", "--user-data-dir=" + profile):
            options.add_argument(a)
        try:
            self.driver = webdriver.Chrome(service=DriverService(driver), options=options)
        except Exception as e:  # the driver says why Chromium did not start
            raise Unavailable("Chromium cannot start: %s" % str(e).strip().splitlines()[0])
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)

    def press(self, page_url, button, timeout=60):
        """Loads the page, presses the button and waits until the page shows
        the outcome; (state "done" or "error", the JSON shown)."""
        from selenium.webdriver.common.by import By
        self.driver.get(page_url)
        self.driver.find_element(By.ID, button).click()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            state = self.driver.execute_script("return document.body.dataset.state || ''")
            if state in ("done", "error"):
                text = self.driver.find_element(By.ID, "result").text
                return state, json.loads(text)
            time.sleep(0.1)
        raise AssertionError("the page did not show an outcome within %d s" % timeout)

    def quit(self):
        self.driver.quit()


def free_port():
    """A port nothing listens on (for an origin that no server answers)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
