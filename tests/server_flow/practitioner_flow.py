"""The practitioner's pages in a real headless Chromium, with JavaScript (then axe-core checks every
kind of page) or without it: the login page behind every page, a wrong password, the login, new
invitations and their links, the list with each respondent's state, a finished respondent's
result, one report downloaded by the browser and compared with the export's file, a respondent's
data deleted after the confirmation, the logout. The request log holds no name, token or password.
Usage: practitioner_flow.py --js | --no-js"""

import os
import re
import subprocess
import sys
import time
import urllib.parse
import urllib.request

from harness import Scratch, fail, get

from browser_flow import PROBLEMS, STARTED, axe_source, check_page, gone

try:
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    fail("python3-selenium is not installed (scripts/deps.sh installs it)")

PASSWORD = "пароль специалиста 7"
NAME = "Ковальчук <i>\"Анна\"</i> & Ко"
FRESH_NAME = "Новиков <script>x</script>"


def set_password(scratch):
    done = subprocess.run([scratch.server_binary, "password", "--db", scratch.db], input=(PASSWORD + "\n").encode(),
                          capture_output=True)
    if done.returncode != 0:
        fail(f"password ended with {done.returncode}: {done.stderr.decode('utf-8', 'replace')}")


def post(url, fields):
    data = urllib.parse.urlencode(fields).encode()

    class NoRedirect(urllib.request.HTTPRedirectHandler):
        def redirect_request(self, *args):
            return None
    try:
        with urllib.request.build_opener(NoRedirect).open(urllib.request.Request(url, data=data), timeout=10) as answer:
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code


def finish_test(link, answers):
    """A respondent who answers through plain forms, as fast as the server goes."""
    post(link, {"action": "start", "at": "about"})
    for k in range(1, 100):
        at = re.search(r'name="at" value="([^"]+)"', get(link)[1]).group(1)
        if at == "intro":
            post(link, {"action": "continue", "at": "intro"})
            at = re.search(r'name="at" value="([^"]+)"', get(link)[1]).group(1)
        if at != f"q{k}":
            fail(f"the respondent's page is {at}, not q{k}")
        post(link, {"action": "yes" if answers[k - 1] == "1" else "no", "at": at})
    if 'data-page="result"' not in get(link)[1]:
        fail("the respondent did not reach the result")


class Desk:
    """The practitioner's browser."""

    def __init__(self, scratch, server, javascript, axe):
        self.server = server
        self.javascript = javascript
        self.axe = axe
        self.checked = set()
        self.downloads = os.path.join(scratch.work, "downloads")
        os.makedirs(self.downloads)
        self.driver = scratch.browser(javascript).driver
        self.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})

    def kind(self):
        return self.driver.find_element(By.TAG_NAME, "body").get_attribute("data-page")

    def expect(self, kind):
        if self.kind() != kind:
            fail(f"expected the {kind} page, the browser shows {self.kind()!r} at {self.driver.current_url}")
        if kind not in self.checked:
            self.checked.add(kind)
            if self.axe:
                check_page(self.driver, self.axe, kind)

    def open(self, path):
        self.driver.get(self.server.url + path)

    def submit(self, button_css):
        page = self.driver.find_element(By.TAG_NAME, "html")
        self.driver.find_element(By.CSS_SELECTOR, button_css).click()
        try:
            WebDriverWait(self.driver, 20, poll_frequency=0.02).until(lambda driver: gone(page))
            WebDriverWait(self.driver, 20, poll_frequency=0.02).until(
                lambda driver: driver.find_elements(By.TAG_NAME, "body"))
        except TimeoutException:
            fail(f"no new page after clicking {button_css} on {self.kind()!r}")

    def log_in(self, password):
        field = self.driver.find_element(By.ID, "password")
        field.clear()
        field.send_keys(password)
        self.submit("main form button[type=submit]")

    def row(self, respondent_id):
        found = self.driver.find_elements(By.CSS_SELECTOR, f'tr[data-id="{respondent_id}"] td')
        return [cell.text for cell in found]

    def download(self, link_text):
        before = set(os.listdir(self.downloads))
        self.driver.find_element(By.LINK_TEXT, link_text).click()
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            new = [name for name in set(os.listdir(self.downloads)) - before if not name.endswith(".crdownload")]
            if new:
                return os.path.join(self.downloads, new[0])
            time.sleep(0.05)
        fail(f"the browser downloaded nothing for {link_text!r}")


def step(text):
    print(f"  {time.monotonic() - STARTED:5.1f} s: {text}", flush=True)


def main():
    if sys.argv[1:] not in (["--js"], ["--no-js"]):
        fail("usage: practitioner_flow.py --js | --no-js")
    javascript = sys.argv[1] == "--js"
    with Scratch() as scratch:
        axe = axe_source(scratch.build) if javascript else None
        set_password(scratch)
        server = scratch.serve()
        finished_link = scratch.invite(server.url, NAME)[0]
        answers = "".join("1" if (k * 5) % 7 < 3 else "0" for k in range(1, 100))
        finish_test(finished_link, answers)
        step("a respondent finished through plain forms")

        desk = Desk(scratch, server, javascript, axe)
        desk.open("/admin/")
        desk.expect("login")
        desk.log_in("не тот пароль")
        desk.expect("login")
        if "Неверный пароль" not in desk.driver.find_element(By.ID, "problem").text:
            fail("a wrong password is not told")
        desk.log_in(PASSWORD)
        desk.expect("list")
        step("logged in after a wrong password")

        desk.driver.find_element(By.ID, "name").send_keys(FRESH_NAME)
        count = desk.driver.find_element(By.ID, "count")
        count.clear()
        count.send_keys("2")
        desk.submit("form[action=invite] button[type=submit]")
        desk.expect("invited")
        links = desk.driver.find_element(By.ID, "links").get_attribute("value").split()
        if len(links) != 2 or not all(re.fullmatch(re.escape(server.url) + r"/t/[A-Za-z0-9_-]{43}", link)
                                      for link in links):
            fail(f"the new invitations' links are {links!r}")
        if 'data-page="about"' not in get(links[0])[1]:
            fail("a new invitation's link does not open the test")
        post(links[1], {"action": "start", "at": "about"})
        step("two invitations made, their links work")

        desk.driver.find_element(By.LINK_TEXT, "К списку приглашений").click()
        desk.expect("list")
        table = desk.driver.find_element(By.ID, "respondents").text
        for told in ("не начат", "Вопрос 1 из 99", "завершен", NAME, FRESH_NAME):
            if told not in table:
                fail(f"the list does not tell {told!r}:\n{table}")
        finished_id = desk.driver.find_element(By.XPATH, f"//tr[td[contains(., 'завершен')]]").get_attribute("data-id")
        desk.driver.find_element(By.CSS_SELECTOR, f'tr[data-id="{finished_id}"] a').click()
        desk.expect("respondent")
        if desk.driver.find_element(By.ID, "name").text != NAME:
            fail("the respondent's page does not show the name as typed")
        answers_told = re.findall(r"^\d+ .* (да|нет)$", desk.driver.find_element(By.ID, "answers").text, re.MULTILINE)
        if answers_told != ["да" if a == "1" else "нет" for a in answers]:
            fail("the respondent's page does not show the 99 answers as given")
        if javascript:
            for image in desk.driver.find_elements(By.TAG_NAME, "img"):
                if not desk.driver.execute_script("return arguments[0].complete && arguments[0].naturalWidth > 0", image):
                    fail(f"the picture {image.get_attribute('src')} did not load")
        step("the finished respondent's result and answers")

        downloaded = desk.download("Скачать pdf" if javascript else "Скачать html")
        exported = os.path.join(scratch.work, "export")
        scratch.run("export", "--db", scratch.db, "--out-dir", exported, "--pdf")
        name = os.path.basename(downloaded)
        from browser_flow import same_report_file
        if not os.path.exists(os.path.join(exported, name)):
            fail(f"the browser saved {name!r}, the export has {sorted(os.listdir(exported))}")
        if not same_report_file(downloaded, os.path.join(exported, name)):
            fail(f"the downloaded {name} differs from the export's")
        step(f"{name} downloaded, the export's bytes")

        desk.driver.find_element(By.LINK_TEXT, "Удалить данные респондента").click()
        desk.expect("delete")
        desk.submit("form[action=delete] button[type=submit]")
        desk.expect("list")
        if desk.row(finished_id):
            fail("the deleted respondent is still listed")
        if get(finished_link) != get(server.url + "/t/" + "A" * 43):
            fail("the deleted respondent's link answers otherwise than an unknown one")
        step("the respondent's data deleted after the confirmation")

        desk.submit("nav form button[type=submit]")
        desk.expect("login")
        desk.open("/admin/")
        desk.expect("login")
        step("logged out")

        log = server.log_text()
        server.stop()
        secrets = [PASSWORD, "Ковальчук", "Новиков", finished_link.split("/t/")[1]] + [link.split("/t/")[1] for link in links]
        for secret in secrets:
            if secret in log:
                fail(f"the request log holds {secret!r}")
        for line in log.splitlines():
            if not re.fullmatch(r"kordinel-server: [A-Z]+ (/t/\*(/[a-z.]+)?|/admin[/a-z*.]*|/static/[a-z0-9.-]+|\?) \d{3} "
                                r"[\d.]+", line):
                fail(f"an unexpected log line: {line!r}")
    if PROBLEMS:
        fail("\n".join(PROBLEMS))
    print("PASS")


if __name__ == "__main__":
    main()
