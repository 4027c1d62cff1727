"""Drives the program through AT-SPI, the way a screen reader sees it.

Run inside a D-Bus session with DISPLAY set (reader_session.sh does both). Starts the
accessibility bus and the program, and stops both whatever happens.
Usage: atspi_check.py PROGRAM WORKDIR
"""
import os
import re
import sys

from reader_session import PROGRAM, WORK, fail, lines_of, start, stop, wait_for


def check(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "kordinel":
                return app
        return None

    app = wait_for("the program on the accessibility bus", application)

    def find(role, name):
        app.clear_cache()
        return pyatspi.findDescendant(app, lambda a: a is not None and a.getRole() == role and a.name == name)

    def must_find(role, name):
        return wait_for("%s %r" % (pyatspi.Accessible.getRoleName(role) if False else role, name),
                        lambda: find(role, name), 10)

    def press(accessible):
        action = accessible.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        if "press" not in names:
            fail("%r has no press action, only %s" % (accessible.name, names))
        action.doAction(names.index("press"))

    def outline(accessible, depth=0):
        lines = []
        for child in accessible:
            if child is None:
                continue
            name = ' "%s"' % child.name if child.name else ""
            lines.append("  " * depth + child.getRoleName() + name)
            lines += outline(child, depth + 1)
        return lines

    window = must_find(pyatspi.ROLE_FRAME, "Кординель")
    press(must_find(pyatspi.ROLE_PAGE_TAB, "Тест"))
    press(must_find(pyatspi.ROLE_PUSH_BUTTON, "Продолжить (Пробел)"))
    yes = must_find(pyatspi.ROLE_PUSH_BUTTON, "Да (Y)")
    press(yes)

    # The question's number and text are read from the page, in the order a reader meets them.
    page = yes.parent
    wait_for("question 2", lambda: find(pyatspi.ROLE_LABEL, "Вопрос 2"), 10)
    app.clear_cache()
    texts = [child.name for child in page if child is not None and child.getRole() == pyatspi.ROLE_LABEL]
    if "Вопрос 2" not in texts:
        fail("no question number among %s" % texts)
    question = texts[texts.index("Вопрос 2") + 1]
    if question != lines_of("questions.txt")[1]:
        fail("question 2 read as %r" % question)
    print("\n".join(outline(window)))

    # The report's table is a picture; its rows are read as the items of a list.
    press(must_find(pyatspi.ROLE_PAGE_TAB, "Отчет"))
    table = must_find(pyatspi.ROLE_LIST, "Таблица результатов")
    rows = [item.name for item in table]
    print("\n".join(rows))
    titles = lines_of("keys.txt")[0::2]
    if len(rows) != 21:
        fail("the table has %d rows" % len(rows))
    for i, row in enumerate(rows, start=1):
        match = re.fullmatch(r"(\d+)\. (.*): (\d+) %(, наибольший)?", row)
        if not match or int(match[1]) != i or match[2] != titles[i - 1] or not 0 <= int(match[3]) <= 100:
            fail("row %d read as %r" % (i, row))
    if not any(row.endswith("наибольший") for row in rows):
        fail("no row is marked")


def main():
    bus = program = None
    bus_log = open(os.path.join(WORK, "atspi-bus.log"), "w")
    app_log = open(os.path.join(WORK, "app.log"), "w")
    try:
        bus = start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], bus_log)
        # Under devmode every question has an answer, so the report can be opened at once.
        program = start([PROGRAM, "devmode"], app_log, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        import pyatspi
        check(pyatspi)
        print("PASS")
    except BaseException:
        for log in (app_log, bus_log):
            log.flush()
            with open(log.name) as f:
                sys.stderr.write("--- %s\n%s" % (os.path.basename(log.name), f.read()))
        raise
    finally:
        stop(program)
        stop(bus)


main()
