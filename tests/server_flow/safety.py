"""The server's safety through its real socket: slow clients are dropped at the timeout without
holding back anyone else, oversized bodies are refused however they are sent, and a `kill -9`
while 20 respondents answer loses no answer that had its redirect."""

import csv
import http.client
import os
import random
import re
import socket
import threading
import time

from harness import Scratch, fail, get, go_on, respondent_page, respondent_post

# The server drops a connection that has sent nothing for this long.
SERVER_TIMEOUT_S = 10
# ... and one whose request has not arrived whole this long after it began.
SERVER_DEADLINE_S = 15
# More than libmicrohttpd's limit per address once was (64).
HELD_CONNECTIONS = 100
SLOW_CLIENTS = 12  # more than the server has threads
RESPONDENTS = 20
BLOCK_COUNT = 4


def host_port(url):
    host, port = url[len("http://"):].split(":")
    return host, int(port)


def slow_clients(server):
    """Clients that stop sending midway are closed at the timeout; meanwhile others are served."""
    host, port = host_port(server.url)
    sockets = []
    for number in range(SLOW_CLIENTS):
        connection = socket.create_connection((host, port))
        start = b"POST /t/" + b"A" * 43 + b" HTTP/1.1\r\nHost: x\r\n"
        connection.sendall(start if number % 2 else start + b"Content-Length: 100\r\n\r\nat=q1&act")
        sockets.append(connection)
    began = time.monotonic()
    status, page = get(server.url + "/t/" + "B" * 43, timeout=SERVER_TIMEOUT_S / 2)
    if status != 404 or 'data-page="notfound"' not in page:
        fail(f"with {SLOW_CLIENTS} slow clients a plain request gets {status}")
    waited = time.monotonic() - began
    for connection in sockets:
        connection.settimeout(SERVER_TIMEOUT_S * 3)
        try:
            rest = connection.recv(65536)
        except socket.timeout:
            fail(f"a client that stopped sending was still connected after {SERVER_TIMEOUT_S * 3} s")
        except ConnectionResetError:
            rest = b""
        if rest and not rest.startswith(b"HTTP/1.1 408"):
            fail(f"a client that stopped sending was answered {rest[:40]!r}")
        connection.close()
    dropped = time.monotonic() - began
    if dropped < SERVER_TIMEOUT_S - 1:
        fail(f"slow clients were dropped after {dropped:.1f} s, before the timeout of {SERVER_TIMEOUT_S} s")
    print(f"  slow clients: answered another client in {waited:.2f} s, dropped after {dropped:.1f} s")


def connect_from(server, source):
    return socket.create_connection(host_port(server.url), source_address=(source, 0))


class Trickler(threading.Thread):
    """A client that sends its request a byte every 2 s, never silent for the timeout: dropped at
    the deadline all the same."""

    def __init__(self, server):
        super().__init__(daemon=True)
        self.connection = connect_from(server, "127.0.0.3")
        self.connection.settimeout(2)
        self.dropped_after = None

    def run(self):
        began = time.monotonic()
        request = b"GET /t/" + b"C" * 43 + b" HTTP/1.1\r\nHost: x\r\n" + b"X-Pad: " + b"y" * 100
        for byte in request:
            try:
                self.connection.sendall(bytes([byte]))
                if self.connection.recv(1) == b"":
                    break
            except socket.timeout:
                continue
            except OSError:
                break
            if time.monotonic() - began > SERVER_DEADLINE_S * 3:
                break
        self.dropped_after = time.monotonic() - began
        self.connection.close()

    def check(self):
        self.join(SERVER_DEADLINE_S * 4)
        if not SERVER_DEADLINE_S - 1 <= self.dropped_after <= SERVER_DEADLINE_S + 4:
            fail(f"a client sending a byte every 2 s was dropped after {self.dropped_after:.1f} s, "
                 f"not at the deadline of {SERVER_DEADLINE_S} s")
        print(f"  trickling client: dropped after {self.dropped_after:.1f} s")


def one_address_many_connections(server):
    """One address holding more connections than any browser does is still served on another
    one, and so is every other address: a school behind one address is not refused."""
    held = [connect_from(server, "127.0.0.4") for _ in range(HELD_CONNECTIONS)]
    time.sleep(0.5)
    extra = connect_from(server, "127.0.0.4")
    extra.settimeout(5)
    try:
        extra.sendall(b"GET /static/kordinel.css HTTP/1.1\r\nHost: x\r\n\r\n")
        answer = extra.recv(100)
    except (ConnectionResetError, BrokenPipeError, socket.timeout) as error:
        answer = repr(error).encode()
    if not answer.startswith(b"HTTP/1.1 200"):
        fail(f"connection {HELD_CONNECTIONS + 1} of one address got {answer[:40]!r}")
    status, _ = get(server.url + "/static/kordinel.css", timeout=5)
    if status != 200:
        fail(f"while one address held {HELD_CONNECTIONS} connections another got {status}")
    held[0].settimeout(5)
    held[0].sendall(b"GET /static/kordinel.css HTTP/1.1\r\nHost: x\r\n\r\n")
    if not held[0].recv(100).startswith(b"HTTP/1.1 200"):
        fail("a connection held open by one address was not served")
    for connection in held + [extra]:
        connection.close()
    print(f"  one address: connection {HELD_CONNECTIONS + 1} served, other addresses served")


def oversized_bodies(server, link):
    """More than 64 KiB is refused, with a length given or in chunks, and changes nothing."""
    host, port = host_port(server.url)
    path = link[len(server.url):]
    body = ("at=about&action=start&pad=" + "x" * (64 * 1024)).encode()
    for chunked in (False, True):
        connection = http.client.HTTPConnection(host, port, timeout=20)
        headers = {"Content-Type": "application/x-www-form-urlencoded"}
        try:
            if chunked:
                connection.request("POST", path, body=iter([body[i:i + 4096] for i in range(0, len(body), 4096)]),
                                   headers=headers, encode_chunked=True)
            else:
                connection.request("POST", path, body=body, headers=headers)
            status = connection.getresponse().status
        except (ConnectionResetError, BrokenPipeError):
            status = "reset"
        connection.close()
        if status not in (413, "reset"):
            fail(f"a body of {len(body)} bytes sent {'in chunks' if chunked else 'whole'} gets {status}, not 413")
    status, page = get(link)
    if 'data-page="about"' not in page:
        fail("an oversized body moved the respondent on")
    print("  oversized bodies: 413, nothing changed")


class Taker(threading.Thread):
    """One respondent answering its planned answers over one kept-alive connection; `acknowledged`
    is the last question whose answer had its redirect."""

    def __init__(self, url, link, answers, stop_at=99):
        super().__init__(daemon=True)
        self.host, self.port = host_port(url)
        self.path = link[link.index("/t/"):]
        self.answers = answers
        self.stop_at = stop_at
        self.acknowledged = 0
        self.first_seen = None
        self.error = None

    def page(self, connection):
        return respondent_page(connection, self.path)

    def post(self, connection, at, action):
        respondent_post(connection, self.path, at, action)

    def run(self):
        connection = http.client.HTTPConnection(self.host, self.port, timeout=30)
        try:
            while True:
                kind, at = self.page(connection)
                if kind == "result":
                    return
                if kind == "about":
                    self.post(connection, at, "start")
                elif kind == "intro":
                    self.post(connection, at, "continue")
                else:
                    question = int(at[1:])
                    if self.first_seen is None:
                        self.first_seen = question
                    if question > self.stop_at:
                        return
                    self.post(connection, at, "yes" if self.answers[question - 1] == "1" else "no")
                    self.acknowledged = question
        except (OSError, http.client.HTTPException, RuntimeError) as error:
            self.error = error
        finally:
            connection.close()


def kill_while_answering(scratch):
    server = scratch.serve()
    links = scratch.invite(server.url, "Респондент", RESPONDENTS)
    plans = [''.join(random.Random(number).choice("01") for _ in range(99)) for number in range(RESPONDENTS)]
    takers = [Taker(server.url, link, plan) for link, plan in zip(links, plans)]
    for taker in takers:
        taker.start()
    deadline = time.monotonic() + 60
    while sum(taker.acknowledged for taker in takers) < RESPONDENTS * 30 and time.monotonic() < deadline:
        time.sleep(0.01)
    server.process.kill()
    server.process.wait()
    for taker in takers:
        taker.join(30)
    acknowledged = [taker.acknowledged for taker in takers]
    if all(count == 99 for count in acknowledged) or sum(acknowledged) == 0:
        fail(f"the server was not killed while the respondents answered: {acknowledged}")

    server = scratch.serve()
    resumed = [Taker(server.url, link, plan) for link, plan in zip(links, plans)]
    go_on(resumed, takers, "the restart")
    server.stop()

    exported = os.path.join(scratch.work, "export")
    scratch.run("export", "--db", scratch.db, "--out-dir", exported)
    with open(os.path.join(exported, "summary.csv"), encoding="utf-8-sig", newline="") as file:
        rows = list(csv.reader(file, delimiter=";"))[1:]
    kept = sorted(next(field for field in row if re.fullmatch(r"[yn]{99}", field)) for row in rows)
    given = sorted(plan.replace("1", "y").replace("0", "n") for plan in plans)
    if kept != given:
        fail("the export holds other answers than were given:\n" +
             "\n".join(f"  {a} exported\n  {b} given" for a, b in zip(kept, given) if a != b))
    print(f"  kill -9 after {sum(acknowledged)} acknowledged answers ({min(acknowledged)}..{max(acknowledged)} "
          f"a respondent): every one kept, all {RESPONDENTS} finished and exported")


def main():
    with Scratch() as scratch:
        server = scratch.serve()
        link = scratch.invite(server.url)[0]
        trickler = Trickler(server)
        trickler.start()
        one_address_many_connections(server)
        oversized_bodies(server, link)
        slow_clients(server)
        trickler.check()
        server.stop()
        kill_while_answering(scratch)
    print("PASS")


if __name__ == "__main__":
    main()
