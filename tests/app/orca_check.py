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

# "SPEECH OUTPUT: 'text'", then maybe " voice=name", then the voice's settings in braces; what is
# read aloud as a whole (say-all) comes without them.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?(?:\s*\{.*)?$", re.S)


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
        record = None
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
                    # A text that holds line breaks goes on over the next lines of the log, indented.
                    line = raw.decode("utf-8", "replace").rstrip("\r")
                    if record is not None and line.startswith(" " * 18):
                        record += "\n" + line[18:]
                    else:
                        record = line if "SPEECH OUTPUT: '" in line else None
                    match = SPOKEN.search(record) if record is not None else None
                    if match:
                        self.lines.append(match[1].strip())
                        record = None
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


    def mark(self):
        """Where what is said from now on begins."""
        with self._changed:
            return len(self.lines)

    def since(self, mark):
        """What was said from the mark up to the line the last wait took."""
        with self._changed:
            return self.lines[mark:self.read]


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def program_object(role, name=None):
    """An object of the program as the accessibility bus shows it now."""
    import pyatspi  # connects to the accessibility bus, which runs by now

    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "kordinel":
            app.clear_cache()
            found = pyatspi.findDescendant(
                app, lambda a: a is not None and a.getRoleName() == role and (name is None or a.name == name))
            if found:
                return found
    fail("the program shows no %s %r" % (role, name))


def read_help(speech, said):
    """Tab into the help, seven lines with Down, then the rest read aloud from there, the view
    turning its pages as it goes; Tab goes back to the page tags."""
    text = program_object("document frame", "Справка").queryText()
    whole = text.getText(0, -1)
    lines = [line.strip() for line in whole.split("\n")]
    key("Tab")
    said["help"] = speech.wait("the help", lambda s: s.startswith("Справка") and "document frame" in s and
                               lines[0] in s)
    for n in range(1, 8):
        key("Down")
        said["help line %d" % n] = speech.wait("line %d of the help" % n, lambda s, e=lines[n] or "blank": s == e)
    bar = program_object("scroll bar").queryValue()
    if bar.currentValue >= bar.maximumValue:
        fail("the help shows its end before it is read")
    mark = speech.mark()
    key("KP_Add")
    end = whole.rstrip()
    said["help read aloud"] = speech.wait("the help read to its end", lambda s: s and end.endswith(s), 60)
    aloud = speech.since(mark)
    if lines[7] not in aloud or lines[2] in aloud:
        fail("the help was not read aloud from the line of its caret (%r): %s" % (lines[7], aloud[:5]))
    bar = program_object("scroll bar").queryValue()
    if bar.currentValue != bar.maximumValue:
        fail("the help's view did not follow the reading to its end: %s of %s" % (bar.currentValue,
                                                                                 bar.maximumValue))
    key("Tab")
    speech.wait("the page tab again", lambda s: s.startswith("О программе page tab"))


def main():
    questions = lines_of("questions.txt")
    blocks = []  # (first question, heading, text)
    lines = lines_of("blocks.txt")
    names = ["Страх", "Вина", "Стыд", "Обида"]
    entries = "\n".join(lines).split("\n#\n")
    for n, entry in enumerate(entries, start=1):
        head, *text = entry.split("\n")
        blocks.append((int(head.split()[0]), "Блок %d: %s." % (n, names[n - 1]), " ".join(" ".join(text).split())))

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
        read_help(speech, said)

        key("ctrl+Tab")
        # From here on, what was said since the last key, to tell whether anything came twice.
        mark = speech.mark()
        block = 0
        answers = {}
        q = 1
        went_back = False
        while q <= 99:
            # The answer just given is said first, once, before whatever follows it.
            confirmed = "" if q == 1 else ("Да. " if answers[q - 1] else "Нет. ")
            if block < 4 and q == blocks[block][0]:
                first, heading, text = blocks[block]
                said["block %d" % (block + 1)] = speech.wait(
                    "the introduction of block %d" % (block + 1),
                    lambda s: s.startswith(confirmed + heading) and text.split()[0] in s and s.endswith(
                        "Пробел — продолжить."))
                for before in speech.since(mark)[:-1]:
                    if text[:40] in before:
                        fail("the introduction of block %d was read before it was said: %r" % (block + 1, before))
                if block == 0:
                    # Y or N on an introduction answers nothing and says how to go on.
                    key("y")
                    said["Y on an introduction"] = speech.wait("how to go on", lambda s: s == "Пробел — продолжить.")
                block += 1
                key("space")
                confirmed = ""
            plain = "Вопрос %d из 99. %s" % (q, questions[q - 1].strip())
            said.setdefault("question %d" % q,
                            speech.wait("question %d" % q, lambda s: s.startswith(confirmed + plain)))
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
                speech.wait("question 3 again", lambda s: s == plain)
            answers[q] = q % 3 == 1
            mark = speech.mark()
            key("y" if answers[q] else "n")
            q += 1

        confirmed = "Да. " if answers[99] else "Нет. "
        report = speech.wait("the report", lambda s: s.startswith(confirmed + "Наибольш"))
        said["report"] = report
        titles = [" ".join(title.split()) for title in lines_of("keys.txt")[0::2]]
        listed = re.findall(r"(\d+)\. ([^:]+): (\d+) %", report)
        if not listed or any(titles[int(n) - 1] != " ".join(title.split()) for n, title, _ in listed):
            fail("the report names no marked indicator by its title: %r" % report)
        if "Таблица" not in report:
            fail("the report does not say where the table is: %r" % report)

        # The table, row by row: Tab into it, Down through five rows, End to the last.
        marked = {int(n) for n, _, _ in listed}
        for n, keys in [(1, "Tab"), (2, "Down"), (3, "Down"), (4, "Down"), (5, "Down"), (21, "End")]:
            key(keys)
            row = re.compile(r"%d\. (.+): \d+ %%(, наибольший)?" % n)
            said["row %d" % n] = speech.wait("row %d of the table" % n, lambda s, r=row: r.fullmatch(s))
            title, highest = row.fullmatch(said["row %d" % n]).groups()
            if " ".join(title.split()) != titles[n - 1] or bool(highest) != (n in marked):
                fail("row %d of the table is not indicator %d as the report gives it: %r" % (n, n, said["row %d" % n]))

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
        for name in ("help", "help line 1", "help line 2", "help line 3", "help read aloud", "block 1",
                     "Y on an introduction", "question 1", "question 2", "question 3", "back to 2", "back to 1",
                     "block 2", "question 26", "report", "row 1", "row 2", "row 5", "row 21", "saved"):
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
