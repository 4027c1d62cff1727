"""Takes the whole test with Orca and checks what Orca says.

Run inside a D-Bus session with DISPLAY set (reader_session.sh does both). Starts the accessibility
bus, the program and Orca, and stops them whatever happens. Orca's speech goes nowhere (no speech
server can be reached or started), and what it would say is read from its debug log, which is a
terminal here so that Orca writes it line by line.
Usage: orca_check.py PROGRAM WORKDIR
"""
import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

from reader_session import PROGRAM, WORK, fail, lines_of, start, stop

# "SPEECH OUTPUT: 'text'", then maybe " voice=name", then the voice's settings in braces.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*\{")


class Speech:
    """What Orca says, read from its debug log as it is written."""

    def __init__(self, fd, log):
        self.lines = []
        self.read = 0
        self._fd, self._log = fd, log
        self._changed = threading.Condition()
        threading.Thread(target=self._pump, daemon=True).start()

    def _pump(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                return
            self._log.write(chunk)
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self._changed:
                for raw in complete:
                    match = SPOKEN.search(raw.decode("utf-8", "replace").rstrip("\r"))
                    if match:
                        self.lines.append(match[1].strip())
                self._changed.notify_all()

    def wait(self, what, test, seconds=30):
        """The first line said since the last wait that passes the test; the lines before it are
        taken as said."""
        deadline = time.monotonic() + seconds
        with self._changed:
            while True:
                for i in range(self.read, len(self.lines)):
                    if test(self.lines[i]):
                        self.read = i + 1
                        return self.lines[i]
                left = deadline - time.monotonic()
                if left <= 0:
                    fail("Orca did not say %s; it said: %s" % (what, self.lines[self.read:]))
                self._changed.wait(left)


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def main():
    questions = lines_of("questions.txt")
    blocks = []  # (first question, heading start, text)
    lines = lines_of("blocks.txt")
    names = ["Страх", "Вина", "Стыд", "Обида"]
    entries = "\n".join(lines).split("\n#\n")
    for n, entry in enumerate(entries, start=1):
        head, *text = entry.split("\n")
        blocks.append((int(head.split()[0]), "Блок %d: %s." % (n, names[n - 1]), " ".join(text).split()[0]))

    bus = program = orca = None
    logs = {name: open(os.path.join(WORK, name), "wb") for name in ("atspi-bus.log", "app.log", "orca.log")}
    master, slave = pty.openpty()
    tty.setraw(slave)
    speech = Speech(master, logs["orca.log"])
    home = os.path.join(WORK, "home")
    os.makedirs(os.path.join(WORK, "out"))
    private = dict(HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
                   XDG_CACHE_HOME=home + "/.cache", GSETTINGS_BACKEND="memory", LANG="C.UTF-8")
    try:
        bus = start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], logs["atspi-bus.log"], **private)
        program = start([PROGRAM], logs["app.log"], QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        **private)
        # No speech server can be reached or started: speech goes to the debug log only. Orca also
        # refuses to start beside another Orca of this user anywhere on the machine, which has
        # nothing to do with this private session, so the pgrep it asks finds none.
        fake = os.path.join(WORK, "bin")
        os.makedirs(fake)
        with open(os.path.join(fake, "pgrep"), "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(os.path.join(fake, "pgrep"), 0o755)
        orca = subprocess.Popen(["orca", "--disable", "braille", "--user-prefs", os.path.join(WORK, "prefs"),
                                 "--debug-file", "/dev/stdout"],
                                stdout=slave, stderr=subprocess.DEVNULL, start_new_session=True,
                                env={**os.environ, **private, "PATH": fake + ":" + os.environ["PATH"],
                                     "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(WORK, "no-speech"),
                                     "SPEECHD_CMD": "/bin/false"})
        os.close(slave)
        speech.wait("that it is on", lambda s: s.startswith("Screen reader on"), 90)
        window = ""
        deadline = time.monotonic() + 60
        while not window and time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Кординель$"],
                                   capture_output=True, text=True)
            window = found.stdout.split()[0] if found.stdout.split() else ""
            time.sleep(0.1)
        if not window:
            fail("the window did not open")
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        speech.wait("the page tab", lambda s: s.startswith("О программе page tab"))

        said = {}
        key("ctrl+Tab")
        block = 0
        answers = {}
        q = 1
        went_back = False
        while q <= 99:
            if block < 4 and q == blocks[block][0]:
                first, heading, word = blocks[block]
                said["block %d" % (block + 1)] = speech.wait(
                    "the introduction of block %d" % (block + 1),
                    lambda s: s.startswith(heading) and word in s and s.endswith("Пробел — продолжить."))
                block += 1
                key("space")
            expected = "Вопрос %d из 99. %s" % (q, questions[q - 1].strip())
            said.setdefault("question %d" % q, speech.wait("question %d" % q, lambda s: s.startswith(expected)))
            if q == 3 and not went_back:
                # Back to questions 2 and 1, which say their answers, and on to 3 again.
                went_back = True
                for back in (2, 1):
                    key("Left")
                    answer = "да" if answers[back] else "нет"
                    said["back to %d" % back] = speech.wait(
                        "question %d with its answer" % back,
                        lambda s, b=back, a=answer: s.startswith("Вопрос %d из 99." % b) and s.endswith(
                            "Ответ: %s." % a))
                key("Right")
                speech.wait("question 2 again", lambda s: s.startswith("Вопрос 2 из 99."))
                key("Right")
                speech.wait("question 3 again", lambda s: s == expected)
            answers[q] = q % 3 == 1
            key("y" if answers[q] else "n")
            q += 1

        report = speech.wait("the report", lambda s: s.startswith("Наибольш"))
        said["report"] = report
        titles = lines_of("keys.txt")[0::2]
        listed = re.findall(r"(\d+)\. ([^:]+): (\d+) %", report)
        if not listed or any(titles[int(n) - 1].strip() != title.strip() for n, title, _ in listed):
            fail("the report names no marked indicator by its title: %r" % report)
        if "Таблица" not in report:
            fail("the report does not say where the table is: %r" % report)

        # The "Сохранить" sub-page gives its name box the keyboard.
        key("ctrl+alt+Tab")
        key("ctrl+alt+Tab")
        speech.wait("the name box", lambda s: s.startswith("Ваше ФИО"))
        subprocess.run(["xdotool", "type", "--delay", "30", "Orca"], check=True)
        key("Return")
        dialog = ""
        deadline = time.monotonic() + 60
        while not dialog and time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Сохранить отчет$"],
                                   capture_output=True, text=True)
            dialog = found.stdout.split()[0] if found.stdout.split() else ""
            time.sleep(0.1)
        if not dialog:
            fail("the save dialog did not open")
        subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
        speech.wait("the file name box of the dialog", lambda s: s.startswith("Имя файла"))
        key("ctrl+a")
        target = os.path.join(WORK, "out", "orca")
        subprocess.run(["xdotool", "type", "--delay", "20", target], check=True)
        key("Return")
        deadline = time.monotonic() + 60
        while not os.path.exists(target + ".xml") and time.monotonic() < deadline:
            time.sleep(0.1)
        # A window manager gives the keyboard back to the window when its dialog closes; here that
        # is done by hand.
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        said["saved"] = speech.wait("the save", lambda s: s.startswith("Отчет сохранен: " + target + ".html"), 60)
        if not os.path.exists(target + ".xml") or not os.path.getsize(target + ".xml"):
            fail("the report was not written")
        for name in ("question 1", "question 2", "question 3", "back to 2", "back to 1", "block 2", "question 26",
                     "report", "saved"):
            print("%s: %s" % (name, said[name]))
        print("PASS")
    except BaseException:
        for name in ("app.log", "atspi-bus.log"):
            logs[name].flush()
            with open(os.path.join(WORK, name), errors="replace") as f:
                sys.stderr.write("--- %s\n%s" % (name, f.read()[-3000:]))
        sys.stderr.write("--- Orca said:\n%s\n" % "\n".join(speech.lines[-40:]))
        raise
    finally:
        stop(orca)
        stop(program)
        stop(bus)
        os.close(master)


main()
