"""The pages on a phone's screen, 360 x 640 px, in a real headless Chromium: the respondent's first
page shows "Начать тест" without scrolling and "О программе" a link away; on the result page and
the practitioner's list no word or number is broken inside (at 360 and at 1280 px), the
indicators come first as text of a readable size, and each picture opens at its full size from
its link; no page scrolls sideways. Each page's look is kept in BUILD/server-looks/ to be seen.
Usage: narrow_pages.py"""

import os
import random

from harness import Scratch, fail

from practitioner_flow import Desk, finish_test, set_password, PASSWORD

try:
    from selenium.webdriver.common.by import By
except ImportError:
    fail("python3-selenium is not installed (scripts/deps.sh installs it)")

PHONE = (360, 640)
DESKTOP = (1280, 800)

# Every word of the elements the selector finds whose characters lie on more than one line. A
# word with a hyphen may break after it, as any text does.
BROKEN_WORDS = """
const broken = [];
for (const root of document.querySelectorAll(arguments[0])) {
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) {
    const node = walker.currentNode;
    for (const match of node.data.matchAll(/\\S+/g)) {
      if (match[0].includes('-'))
        continue;
      const range = document.createRange();
      range.setStart(node, match.index);
      range.setEnd(node, match.index + match[0].length);
      const tops = new Set([...range.getClientRects()].filter(r => r.width > 0).map(r => Math.round(r.top)));
      if (tops.size > 1)
        broken.push(match[0]);
    }
  }
}
return broken;
"""


def screen(driver, size):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": size == PHONE})


def keep_look(driver, looks, name, size):
    """The whole page at that width, as a picture to look at."""
    height = driver.execute_script("return document.documentElement.scrollHeight")
    screen(driver, (size[0], max(size[1], height)))
    driver.save_screenshot(os.path.join(looks, name + ".png"))
    screen(driver, size)


def check_words(driver, selector, where, problems):
    broken = driver.execute_script(BROKEN_WORDS, selector)
    if broken:
        problems.append(f"{where}: words broken inside: {broken[:10]}")
    widths = driver.execute_script(
        "return [document.documentElement.scrollWidth, document.documentElement.clientWidth];")
    if widths[0] > widths[1]:
        problems.append(f"{where}: the page scrolls sideways, {widths[0]} px in {widths[1]} px")


def main():
    problems = []
    with Scratch() as scratch:
        looks = os.path.join(scratch.build, "server-looks")
        os.makedirs(looks, exist_ok=True)
        set_password(scratch)
        server = scratch.serve()
        link = scratch.invite(server.url, "Константинопольская-Щедрина Анастасия")[0]
        driver = scratch.browser(True).driver

        screen(driver, PHONE)
        driver.get(link)
        start = driver.find_element(By.CSS_SELECTOR, 'button[name="action"][value="start"]')
        bottom = driver.execute_script("return arguments[0].getBoundingClientRect().bottom", start)
        if bottom > PHONE[1]:
            problems.append(f"the first page: «Начать тест» ends at {bottom:.0f} px, below the screen of {PHONE[1]}")
        about = [a for a in driver.find_elements(By.TAG_NAME, "a") if a.text == "О программе"]
        if not about:
            problems.append("the first page has no link to «О программе»")
        check_words(driver, "main", "the first page at 360 px", problems)
        keep_look(driver, looks, "welcome-360", PHONE)
        if about:
            about[0].click()
            if driver.find_element(By.TAG_NAME, "h1").text != "О программе":
                problems.append("the link «О программе» leads elsewhere")

        finish_test(link, "".join(random.Random(5).choice("01") for _ in range(99)))
        for size in (PHONE, DESKTOP):
            screen(driver, size)
            driver.get(link)
            where = f"the result at {size[0]} px"
            check_words(driver, "main", where, problems)
            order = driver.execute_script(
                "const t = document.getElementById('indicators'), i = document.querySelector('img');"
                "return t && i && !!(t.compareDocumentPosition(i) & Node.DOCUMENT_POSITION_FOLLOWING);")
            if not order:
                problems.append(f"{where}: the indicators' table does not come before the pictures")
            size_px = driver.execute_script(
                "const td = document.querySelector('#indicators td');"
                "return td ? parseFloat(getComputedStyle(td).fontSize) : 0")
            if size_px < 14:
                problems.append(f"{where}: the indicators are {size_px} px high")
            for image in driver.find_elements(By.TAG_NAME, "img"):
                target = driver.execute_script("const a = arguments[0].closest('a'); return a && a.href", image)
                if target != image.get_attribute("src"):
                    problems.append(f"{where}: the picture {image.get_attribute('alt')} does not open from a link")
            keep_look(driver, looks, f"result-{size[0]}", size)

        desk = Desk(scratch, server, True, None)
        desk.open("/admin/")
        desk.log_in(PASSWORD)
        for size in (PHONE, DESKTOP):
            screen(desk.driver, size)
            desk.open("/admin/")
            check_words(desk.driver, "main", f"the list at {size[0]} px", problems)
            keep_look(desk.driver, looks, f"list-{size[0]}", size)
    if problems:
        fail("\n".join(problems))
    print(f"PASS (the pages' looks are in {looks})")


if __name__ == "__main__":
    main()
