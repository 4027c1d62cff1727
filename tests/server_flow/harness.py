"""What the server's whole-flow tests share: a kordinel-server started on a free port over a fresh
database (a file in a scratch folder, or a PostgreSQL database on the cluster whose socket folder
KORDINEL_TEST_POSTGRES names) and stopped by its process id, links made with `invite`, and a
headless Chromium driven through chromedriver, each with a profile of its own."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def need(command):
    path = shutil.which(command)
    if not path:
        fail(f"{command} is not installed (scripts/deps.sh installs it)")
    return path


class Server:
    """One kordinel-server process; its standard error (the request log) goes to a file."""

    def __init__(self, binary, work, db, extra=()):
        self.binary = binary
        self.db = db
        self.log_path = os.path.join(work, f"server-{int(time.monotonic() * 1000)}.log")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen([binary, "serve", "--db", db, "--listen", "127.0.0.1:0", *extra],
                                        stdout=subprocess.PIPE, stderr=self.log)
        line = self.process.stdout.readline().decode("utf-8", "replace").strip()
        found = re.fullmatch(r"kordinel-server: (http://127\.0\.0\.1:\d+)/", line)
        if not found:
            self.kill()
            fail(f"the server did not say where it listens (said {line!r}):\n{self.log_text()}")
        self.url = found.group(1)

    def log_text(self):
        self.log.flush()
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def stop(self):
        """SIGTERM, as a service manager stops it; it must end by itself with status 0."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                status = self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.kill()
                fail("the server did not stop within 30 s of SIGTERM")
            if status != 0:
                fail(f"the server ended with status {status} on SIGTERM:\n{self.log_text()}")
        self.log.close()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


class Postgres:
    """A fresh database on the tests' cluster, dropped by drop()."""

    def __init__(self, name):
        self.folder = os.environ.get("KORDINEL_TEST_POSTGRES") or fail("KORDINEL_TEST_POSTGRES is not set")
        self.cluster = os.environ.get("KORDINEL_TEST_POSTGRES_CLUSTER", "")
        self.name = name
        self.psql("CREATE DATABASE " + name)
        self.url = f"postgresql:///{name}?host={self.folder}"

    def psql(self, statement, database="postgres"):
        done = subprocess.run([need("psql"), "-X", "-q", "-A", "-t", "-h", self.folder, "-d", database,
                               "-v", "ON_ERROR_STOP=1", "-c", statement], capture_output=True, text=True)
        if done.returncode != 0:
            fail(f"psql {statement!r}: {done.stderr}")
        return done.stdout

    def restart(self):
        """What a restart of the database server does to everyone connected."""
        done = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "pg_cluster.py"), "restart",
                               self.folder, self.cluster], capture_output=True, text=True)
        if done.returncode != 0:
            fail(f"PostgreSQL did not restart: {done.stdout}{done.stderr}")

    def drop(self):
        self.psql(f"DROP DATABASE IF EXISTS {self.name} WITH (FORCE)")


class Scratch:
    """A scratch folder and every process started in it, all gone at the end whatever happens;
    with `postgres` the database is a fresh one on the tests' PostgreSQL cluster."""

    def __init__(self, postgres=False):
        self.build = os.environ.get("KORDINEL_BUILD_DIR") or fail("KORDINEL_BUILD_DIR is not set")
        self.server_binary = os.path.join(self.build, "kordinel-server")
        self.report_binary = os.path.join(self.build, "kordinel-report")
        for binary in (self.server_binary, self.report_binary):
            if not os.access(binary, os.X_OK):
                fail(f"{binary} is not built")
        self.work = tempfile.mkdtemp(prefix="kordinel-server-flow-")
        self.db = os.path.join(self.work, "kordinel.db")
        self.postgres = None
        if postgres:
            self.postgres = Postgres(f"kordinel_flow_{os.getpid()}")
            self.db = self.postgres.url
        self.servers = []
        self.browsers = []

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        for browser in self.browsers:
            browser.close()
        for server in self.servers:
            server.kill()
        if self.postgres:
            self.postgres.drop()
        if kind is None or os.environ.get("KORDINEL_KEEP_SCRATCH") is None:
            shutil.rmtree(self.work, ignore_errors=True)
        else:
            print(f"scratch kept in {self.work}", file=sys.stderr)
        return False

    def serve(self, *extra):
        server = Server(self.server_binary, self.work, self.db, extra)
        self.servers.append(server)
        return server

    def run(self, *arguments, binary=None):
        # Qt writes a PDF's fonts in the order of a hash whose seed changes from run to run; a fixed
        # seed lets two programs' PDFs be compared byte for byte (but for their creation time).
        done = subprocess.run([binary or self.server_binary, *arguments], capture_output=True,
                              env=dict(os.environ, QT_HASH_SEED="0"))
        if done.returncode != 0:
            fail(f"{' '.join(arguments)} ended with {done.returncode}: {done.stderr.decode('utf-8', 'replace')}")
        return done.stdout.decode("utf-8")

    def invite(self, base_url, name="", count=1):
        links = self.run("invite", "--db", self.db, "--name", name, "--count", str(count),
                         "--base-url", base_url).split()
        if len(links) != count or not all(re.fullmatch(re.escape(base_url) + r"/t/[A-Za-z0-9_-]{43}", link)
                                          for link in links):
            fail(f"invite printed {links!r}")
        return links

    def browser(self, javascript):
        browser = Browser(self.work, javascript)
        self.browsers.append(browser)
        return browser


def get(url, timeout=10):
    """Status and body of a GET without following redirects."""
    request = urllib.request.Request(url)
    try:
        with urllib.request.urlopen(request, timeout=timeout) as answer:
            return answer.status, answer.read().decode("utf-8")
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode("utf-8")


def respondent_page(connection, path):
    """The kind of the respondent's page at path and its step token (None on the result)."""
    connection.request("GET", path)
    answer = connection.getresponse()
    text = answer.read().decode("utf-8")
    if answer.status != 200:
        raise RuntimeError(f"GET answered {answer.status}")
    kind = re.search(r'data-page="(\w+)"', text).group(1)
    at = re.search(r'name="at" value="(\w+)"', text)
    return kind, at.group(1) if at else None


def respondent_post(connection, path, at, action):
    """Posts one step of the respondent's form; the server must redirect."""
    connection.request("POST", path, body=f"at={at}&action={action}",
                       headers={"Content-Type": "application/x-www-form-urlencoded"})
    answer = connection.getresponse()
    answer.read()
    if answer.status != 303:
        raise RuntimeError(f"POST {at} answered {answer.status}")


class Browser:
    """A headless Chromium with a new empty profile; close() ends it and its driver."""

    def __init__(self, work, javascript):
        try:
            from selenium import webdriver
            from selenium.webdriver.chrome.service import Service
        except ImportError:
            fail("python3-selenium is not installed (scripts/deps.sh installs it)")
        chromium = need("chromium")
        driver = need("chromedriver")
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=work)
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--lang=ru", "--window-size=1024,768",
                     f"--user-data-dir={self.profile}"):
            options.add_argument(flag)
        if not javascript:
            options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
        self.driver = webdriver.Chrome(service=Service(driver, log_path=os.path.join(work, "chromedriver.log")),
                                       options=options)
        self.driver.set_page_load_timeout(30)

    def close(self):
        if self.driver is not None:
            try:
                self.driver.quit()
            finally:
                self.driver = None


def go_on(resumed, takers, after):
    """Starts the respondents again after a fault and checks that each goes on just past the last
    answer it was told was kept: an answer sent as the fault struck may or may not have been kept,
    never one that was acknowledged."""
    for taker in resumed:
        taker.start()
    for taker, before in zip(resumed, takers):
        taker.join(120)
        if taker.is_alive() or taker.error:
            fail(f"after {after} a respondent could not go on: {taker.error}")
        if taker.first_seen is not None and not before.acknowledged < taker.first_seen <= before.acknowledged + 2:
            fail(f"a respondent acknowledged to question {before.acknowledged} goes on at {taker.first_seen}")
