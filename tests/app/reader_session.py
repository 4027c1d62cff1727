"""What the screen-reader checks share: the program and work folder from their command line, the
content beside the program, and starting, waiting for and stopping what they run.
"""
import os
import signal
import subprocess
import sys
import time

PROGRAM, WORK = sys.argv[1], sys.argv[2]
DATA = os.path.join(os.path.dirname(PROGRAM), "Data")


def fail(message):
    raise SystemExit("FAIL: " + message)


def wait_for(what, probe, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def lines_of(name):
    with open(os.path.join(DATA, name), encoding="cp1251") as f:
        return f.read().splitlines()


def start(command, log, **env):
    return subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env={**os.environ, **env},
                            start_new_session=True)


def stop(process):
    if process and process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
