"""A respondent takes the whole test through a link in a real headless Chromium, with the page's
script (answering by keys) or without it (answering by clicks): one step back and forth, a reload
and the browser's Back, the browser closed at question 50 and the link opened again, the result
with its pictures. The reports then exported are byte for byte those of kordinel-report for the
same name, answers and date. With the script, axe-core checks every kind of page, each also at
320 px width without sideways scrolling.
With --postgres the server keeps its respondents in PostgreSQL (harness.py tells where).
Usage: browser_flow.py --js | --no-js [--postgres]"""

import csv
import os
import random
import re
import subprocess
import sys
import time

from harness import Scratch, fail, get, need


try:
    from selenium.common.exceptions import TimeoutException, WebDriverException
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    fail("python3-selenium is not installed (scripts/deps.sh installs it)")

AXE_VERSION = "4.14.1"
BLOCK_STARTS = {1, 26, 51, 76}
# What axe-core and the narrow screen find is gathered, so that one run tells every page's faults.
PROBLEMS = []
STARTED = time.monotonic()
NAME = "О'Брайен <b>\"Иван\"</b> & Ко; DROP TABLE respondents;--"


def axe_source(build):
    """axe-core from npm, installed once into the build folder."""
    folder = os.path.join(build, "npm")
    script = os.path.join(folder, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(script):
        need("npm")
        os.makedirs(folder, exist_ok=True)
        done = subprocess.run(["npm", "install", "--prefix", folder, "--no-audit", "--no-fund",
                               f"axe-core@{AXE_VERSION}"], capture_output=True, text=True)
        if done.returncode != 0 or not os.path.exists(script):
            fail(f"npm could not install axe-core: {done.stderr}")
    with open(script, encoding="utf-8") as file:
        return file.read()


class Respondent:
    """One browser on one link, moving through the test as a person would."""

    def __init__(self, scratch, link, javascript, axe):
        self.scratch = scratch
        self.link = link
        self.javascript = javascript
        self.axe = axe
        self.checked_kinds = set()
        self.open()

    def open(self):
        self.browser = self.scratch.browser(self.javascript)
        self.driver = self.browser.driver
        self.driver.get(self.link)

    def reopen(self):
        self.browser.close()
        self.open()

    def kind(self):
        return self.driver.find_element(By.TAG_NAME, "body").get_attribute("data-page")

    def progress(self):
        return self.driver.find_element(By.ID, "progress").text

    def expect(self, kind, question=None):
        if self.kind() != kind:
            fail(f"expected the {kind} page, the browser shows {self.kind()!r} at {self.driver.current_url}")
        if question is not None and self.progress() != f"Вопрос {question} из 99":
            fail(f"expected question {question}, the page says {self.progress()!r}")
        if kind not in self.checked_kinds and self.axe:
            self.checked_kinds.add(kind)
            check_page(self.driver, self.axe, kind)

    def step(self, action, key):
        """One step: its key with the script on, its button's click without; waits for the new page."""
        page = self.driver.find_element(By.TAG_NAME, "html")
        if self.javascript and key is not None:
            ActionChains(self.driver).send_keys(key).perform()
        else:
            self.driver.find_element(By.CSS_SELECTOR, f'button[name="action"][value="{action}"]').click()
        try:
            WebDriverWait(self.driver, 20, poll_frequency=0.02).until(lambda driver: gone(page))
            WebDriverWait(self.driver, 20, poll_frequency=0.02).until(
                lambda driver: driver.execute_script("return document.readyState") == "complete"
                if self.javascript else driver.find_elements(By.TAG_NAME, "body"))
        except TimeoutException:
            fail(f"no new page after the step {action!r} (key {key!r}) on {self.kind()!r}")

    def answer(self, question, yes):
        keys = ("y", "Y", "н", "Н") if yes else ("n", "N", "т", "Т")
        self.step("yes" if yes else "no", keys[question % 4])

    def given(self):
        found = self.driver.find_elements(By.ID, "given")
        return found[0].text if found else None


def gone(element):
    """True once the element's page has been left (this chromedriver tells a node of a page that is
    gone by a general error, not always as a stale element)."""
    try:
        element.is_enabled()
        return False
    except WebDriverException:
        return True


def check_page(driver, axe, kind):
    """No axe-core violation, and no sideways scrolling at 320 px."""
    driver.execute_script(axe)
    violations = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations), e => done(String(e)));")
    if violations:
        lines = [f"{v['id']} ({v['impact']}): {v['help']}\n    " +
                 "\n    ".join(node["html"] + " — " + "; ".join(check["message"] for check in node["any"] + node["all"])
                              for node in v["nodes"][:3]) for v in violations] \
            if isinstance(violations, list) else [violations]
        PROBLEMS.append(f"axe-core on the {kind} page:\n  " + "\n  ".join(lines))
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 320, "height": 640, "deviceScaleFactor": 1, "mobile": True})
    try:
        widths = driver.execute_script(
            "return [document.documentElement.scrollWidth, document.documentElement.clientWidth];")
        if widths[0] > widths[1]:
            PROBLEMS.append(f"the {kind} page scrolls sideways at 320 px: {widths[0]} px wide in {widths[1]} px")
    finally:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    print(f"  {time.monotonic() - STARTED:5.1f} s: {kind} checked by axe-core and at 320 px")


def take_test(respondent, answers):
    """Answers every question from the about page to the result; returns the answers as given."""
    js = respondent.javascript
    respondent.expect("about")
    respondent.step("start", None)
    question = 1
    moved_back = reloaded = reopened = False
    while question <= 99:
        if question in BLOCK_STARTS:
            print(f"  {time.monotonic() - STARTED:5.1f} s: block {sorted(BLOCK_STARTS).index(question) + 1}", flush=True)
            respondent.expect("intro")
            respondent.step("continue", " ")
        respondent.expect("question", question)
        legend = respondent.driver.find_element(By.ID, "question")
        if js and respondent.driver.execute_script("return document.activeElement.id") != "question":
            fail(f"the question does not take the focus on arrival at question {question}")
        if not js and legend.get_attribute("tabindex") is not None:
            fail("the page's script ran in a browser without JavaScript")
        if question == 10 and not moved_back:
            # Back to 9, forward to 10 without answering, back again, and 9 answered anew.
            moved_back = True
            respondent.step("prev", Keys.ARROW_LEFT)
            respondent.expect("question", 9)
            told = "Ваш ответ: " + ("да" if answers[8] == "1" else "нет")
            if respondent.given() != told:
                fail(f"question 9 after a step back tells {respondent.given()!r}, not {told!r}")
            respondent.step("next", Keys.ARROW_RIGHT)
            respondent.expect("question", 10)
            if respondent.given() is not None:
                fail("question 10, not yet answered, tells an answer")
            respondent.step("prev", Keys.ARROW_LEFT)
            answers = answers[:8] + ("0" if answers[8] == "1" else "1") + answers[9:]
            respondent.answer(9, answers[8] == "1")
            continue
        if question == 20 and not reloaded:
            # A reload and the browser's Back show the same question and answer nothing.
            reloaded = True
            respondent.driver.refresh()
            respondent.expect("question", 20)
            respondent.driver.back()
            respondent.expect("question", 20)
            continue
        if question == 50 and not reopened:
            reopened = True
            respondent.reopen()
            continue
        respondent.answer(question, answers[question - 1] == "1")
        question += 1
    respondent.expect("result")
    return answers


def check_result(respondent, server):
    driver = respondent.driver
    if driver.find_element(By.ID, "thanks").text != "Спасибо! Ваши ответы сохранены.":
        fail("the result page has no thanks")
    images = driver.find_elements(By.TAG_NAME, "img")
    if sorted(image.get_attribute("alt") for image in images) != ["График показателей", "Таблица показателей"]:
        fail("the result page does not show the table and the graph")
    for image in images:
        source = image.get_attribute("src")
        if respondent.javascript and not driver.execute_script(
                "return arguments[0].complete && arguments[0].naturalWidth > 0", image):
            fail(f"the picture {source} did not load")
        status, _ = get_bytes(source)
        if status != 200:
            fail(f"the picture {source} answers {status}")


def get_bytes(url):
    import urllib.error
    import urllib.request
    try:
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, error.read()


def same_report_file(one, other):
    """Byte for byte, but for the time to the second that a PDF carries as its creation date."""
    with open(one, "rb") as file:
        first = file.read()
    with open(other, "rb") as file:
        second = file.read()
    if one.endswith(".pdf"):
        created = re.compile(rb"/CreationDate \(D:\d{14}Z\)")
        first, second = (created.sub(b"/CreationDate (D:00000000000000Z)", data) for data in (first, second))
    return first == second


def check_export(scratch, answers):
    """The exported report is byte for byte the tool's for the same name, answers and date."""
    exported = os.path.join(scratch.work, "export")
    scratch.run("export", "--db", scratch.db, "--out-dir", exported, "--pdf", "--png")
    with open(os.path.join(exported, "summary.csv"), encoding="utf-8-sig", newline="") as file:
        rows = [row for row in csv.reader(file, delimiter=";")]
    if len(rows) < 2:
        fail(f"summary.csv holds no respondent: {rows!r}")
    pages = [name for name in os.listdir(exported) if name.endswith(".html")]
    if len(pages) != 1:
        fail(f"the export holds {pages!r}, not one report")
    base = pages[0][:-len(".html")]
    told = os.path.join(scratch.work, "tool")
    os.makedirs(told)
    scratch.run("--name", NAME, "--answers", answers, "--pdf", "--png", "-o", os.path.join(told, base + ".html"),
                binary=scratch.report_binary)
    made = sorted(os.listdir(told))
    if sorted(name for name in os.listdir(exported) if name != "summary.csv") != made:
        fail(f"the export made {sorted(os.listdir(exported))}, the tool {made}")
    for name in made:
        if not same_report_file(os.path.join(exported, name), os.path.join(told, name)):
            fail(f"{name} of the export differs from the tool's (kept in {scratch.work} with KORDINEL_KEEP_SCRATCH)")
    print(f"  {time.monotonic() - STARTED:5.1f} s: export: {', '.join(made)} byte for byte the tool's")


def main():
    if sys.argv[1:2] not in (["--js"], ["--no-js"]) or sys.argv[2:] not in ([], ["--postgres"]):
        fail("usage: browser_flow.py --js | --no-js [--postgres]")
    javascript = sys.argv[1] == "--js"
    with Scratch(postgres=sys.argv[2:] == ["--postgres"]) as scratch:
        axe = axe_source(scratch.build) if javascript else None
        server = scratch.serve()
        link = scratch.invite(server.url, NAME)[0]
        randomness = random.Random(99)
        answers = "".join(randomness.choice("01") for _ in range(99))
        respondent = Respondent(scratch, link, javascript, axe)
        answers = take_test(respondent, answers)
        check_result(respondent, server)
        check_export(scratch, answers)

        # A link that does not exist, well formed or not, gets one and the same page.
        respondent.driver.get(server.url + "/t/" + "A" * 43)
        respondent.expect("notfound")
        if get(server.url + "/t/" + "A" * 43) != get(server.url + "/t/%3Cscript%3E"):
            fail("a malformed token gets another answer than an unknown one")

        # The same finished link on a server that shows only the thanks.
        server.stop()
        server = scratch.serve("--hide-results")
        respondent.driver.get(link.replace(link.split("/t/")[0], server.url))
        if respondent.kind() != "result":
            fail(f"a finished link with --hide-results shows the {respondent.kind()!r} page")
        if axe:
            check_page(respondent.driver, axe, "result with --hide-results")
        if respondent.driver.find_elements(By.TAG_NAME, "img"):
            fail("--hide-results shows the result pictures")
        if respondent.driver.find_element(By.ID, "thanks").text != "Спасибо! Ваши ответы сохранены.":
            fail("--hide-results shows no thanks")
        token = link.split("/t/")[1]
        if get_bytes(f"{server.url}/t/{token}/graph.png")[0] != 404:
            fail("--hide-results gives the graph all the same")
        server.stop()
    if PROBLEMS:
        fail("\n".join(PROBLEMS))
    print("PASS")


if __name__ == "__main__":
    main()
