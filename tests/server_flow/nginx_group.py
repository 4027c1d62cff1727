"""A class behind one address, and many respondents behind the README's nginx: kordinel-server
behind the nginx site configuration that the README gives (its upstream, kept-alive connections
and headers taken from the README itself, only HTTPS left out), nginx started by this test on a
port of its own as one process without workers. 500 respondents answer at once through it, each
on a kept-alive connection as a browser holds one, while 200 more answer straight from this one
address, opening a connection for every request. Every request must be answered as the server
answers it (no 502 from nginx, no reset), and every answer that was acknowledged must be stored."""

import asyncio
import hashlib
import os
import re
import resource
import socket
import sqlite3
import subprocess
import time

from harness import Scratch, fail, need
from readme_nginx import write_config

THROUGH_NGINX = 500
STRAIGHT = 200
ANSWERS = 2  # questions each respondent answers


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_nginx(work, server_port, nginx_port):
    need("nginx")
    readme = os.path.join(os.environ["KORDINEL_SOURCE_DIR"], "README.md")
    try:
        command = write_config(work, readme, server_port, nginx_port)
    except ValueError as error:
        fail(str(error))
    check = subprocess.run(command + ["-t", "-q"], capture_output=True, text=True)
    if check.returncode != 0:
        fail(f"nginx does not take the README's site: {check.stderr}")
    return subprocess.Popen(command, stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(work, "nginx-stderr.log"), "wb"))


async def exchange(reader, writer, method, path, body=b""):
    """One request; the status, the headers and the body of its answer."""
    head = f"{method} {path} HTTP/1.1\r\nHost: test.example.org\r\n"
    if method == "POST":
        head += f"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {len(body)}\r\n"
    writer.write(head.encode() + b"\r\n" + body)
    await writer.drain()
    status_line = await reader.readline()
    if not status_line:
        raise ConnectionError("closed without an answer")
    status = int(status_line.split()[1])
    headers = {}
    while True:
        line = await reader.readline()
        if line in (b"\r\n", b"\n", b""):
            break
        name, _, value = line.decode("latin-1").partition(":")
        headers[name.strip().lower()] = value.strip()
    if headers.get("transfer-encoding", "").lower() == "chunked":
        content = b""
        while True:
            size = int((await reader.readline()).split(b";")[0], 16)
            content += await reader.readexactly(size + 2)
            if size == 0:
                break
    else:
        content = await reader.readexactly(int(headers.get("content-length", "0")))
    return status, headers, content.decode("utf-8", "replace")


class Respondent:
    """Answers the first questions as a browser would: the page, the step's POST, its redirect."""

    def __init__(self, port, path, fresh_connections):
        self.port = port
        self.path = path
        self.fresh = fresh_connections
        self.acknowledged = []  # (question, answer) whose redirect came
        self.errors = []
        self.connection = None

    async def request(self, method, body=b""):
        if self.connection is None:
            self.connection = await asyncio.open_connection("127.0.0.1", self.port)
        reader, writer = self.connection
        try:
            return await exchange(reader, writer, method, self.path, body)
        finally:
            if self.fresh:
                writer.close()
                self.connection = None

    async def run(self, go):
        await go.wait()
        try:
            for _ in range(3 * ANSWERS + 4):
                status, _, page = await self.request("GET")
                if status != 200:
                    raise RuntimeError(f"GET answered {status}")
                kind = re.search(r'data-page="(\w+)"', page).group(1)
                at = re.search(r'name="at" value="(\w+)"', page).group(1)
                if kind == "question" and len(self.acknowledged) == ANSWERS:
                    break
                action = {"about": "start", "intro": "continue"}.get(kind)
                if action is None:
                    action = "yes" if (len(self.acknowledged) + len(self.path)) % 2 else "no"
                status, headers, _ = await self.request("POST", f"at={at}&action={action}".encode())
                if status != 303:
                    raise RuntimeError(f"POST {at} answered {status}")
                if kind == "question":
                    self.acknowledged.append((int(at[1:]), action))
        except Exception as error:  # noqa: BLE001 - every failure is counted
            self.errors.append(f"{type(error).__name__}: {error}")
        finally:
            if self.connection is not None:
                self.connection[1].close()


async def answer_all(groups):
    go = asyncio.Event()
    tasks = [asyncio.create_task(r.run(go)) for group in groups for r in group]
    await asyncio.sleep(0.5)  # every connection asked for, then all at once
    go.set()
    await asyncio.gather(*tasks)


def main():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 16384), hard))
    with Scratch() as scratch:
        server = scratch.serve()
        server_port = int(server.url.rsplit(":", 1)[1])
        nginx_port = free_port()
        nginx = start_nginx(scratch.work, server_port, nginx_port)
        try:
            for _ in range(100):
                try:
                    socket.create_connection(("127.0.0.1", nginx_port)).close()
                    break
                except OSError:
                    time.sleep(0.05)
            links = scratch.invite("http://test.example.org", count=THROUGH_NGINX + STRAIGHT)
            paths = [link[len("http://test.example.org"):] for link in links]
            behind = [Respondent(nginx_port, p, False) for p in paths[:THROUGH_NGINX]]
            straight = [Respondent(server_port, p, True) for p in paths[THROUGH_NGINX:]]
            began = time.monotonic()
            asyncio.run(answer_all([behind, straight]))
            took = time.monotonic() - began
        finally:
            nginx.terminate()
            nginx.wait(30)
        for name, group in (("through nginx", behind), ("straight from one address", straight)):
            failed = [r for r in group if r.errors]
            if failed:
                with open(os.path.join(scratch.work, "nginx-error.log"), encoding="utf-8", errors="replace") as log:
                    told = log.read()[-2000:]
                fail(f"{len(failed)} of {len(group)} respondents {name} failed, e.g. {failed[0].errors[0]};"
                     f" nginx said:\n{told}")
        server.stop()
        stored = {}
        with sqlite3.connect(scratch.db) as db:
            for token_hash, answers, started in db.execute("SELECT token_hash, answers, started FROM respondents"):
                stored[bytes(token_hash)] = (answers, started)
        for respondent in behind + straight:
            token = respondent.path.rsplit("/", 1)[1]
            answers, started = stored[hashlib.sha256(token.encode()).digest()]
            if not started or len(respondent.acknowledged) != ANSWERS:
                fail(f"a respondent was not started or not acknowledged ({respondent.acknowledged})")
            for question, action in respondent.acknowledged:
                if answers[question - 1] != ("1" if action == "yes" else "0"):
                    fail(f"an acknowledged answer to question {question} is not stored")
        print(f"  {THROUGH_NGINX} through nginx and {STRAIGHT} straight, {ANSWERS} answers each:"
              f" all answered and stored in {took:.1f} s")


if __name__ == "__main__":
    main()
