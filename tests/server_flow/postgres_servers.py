"""Two kordinel-server processes on one PostgreSQL database behave as one server: a respondent who
goes from one to the other at every step loses nothing; two racing POSTs of one answer, one to each,
store it once; and with 50 respondents answering, a `kill -9` of one server and then a restart of
PostgreSQL lose no answer that had its redirect, and every respondent goes on (through either
server) to the end. The export then holds exactly the answers given."""

import csv
import http.client
import os
import random
import re
import threading
import time

from harness import Scratch, fail, go_on, respondent_page, respondent_post

RESPONDENTS = 50
RACES = 15


def host_port(url):
    host, port = url[len("http://"):].split(":")
    return host, int(port)


class Taker(threading.Thread):
    """One respondent answering its planned answers, each request to the next of `urls` in turn
    over a kept-alive connection to each; `acknowledged` is the last question whose answer had its
    redirect. The first failure ends it, as a person would stop at an error page."""

    def __init__(self, urls, link, answers):
        super().__init__(daemon=True)
        self.connections = [http.client.HTTPConnection(*host_port(url), timeout=30) for url in urls]
        self.turn = 0
        self.path = link[link.index("/t/"):]
        self.answers = answers
        self.acknowledged = 0
        self.first_seen = None
        self.error = None

    def connection(self):
        self.turn += 1
        return self.connections[self.turn % len(self.connections)]

    def page(self):
        return respondent_page(self.connection(), self.path)

    def post(self, at, action):
        respondent_post(self.connection(), self.path, at, action)

    def run(self):
        try:
            while True:
                kind, at = self.page()
                if kind == "result":
                    return
                if kind == "about":
                    self.post(at, "start")
                elif kind == "intro":
                    self.post(at, "continue")
                else:
                    question = int(at[1:])
                    if self.first_seen is None:
                        self.first_seen = question
                    self.post(at, "yes" if self.answers[question - 1] == "1" else "no")
                    self.acknowledged = question
        except (OSError, http.client.HTTPException, RuntimeError) as error:
            self.error = error
        finally:
            for connection in self.connections:
                connection.close()


def plan(number):
    return "".join(random.Random(number).choice("01") for _ in range(99))


def stored(scratch, link):
    """Revision, current question and answers of the respondent of `link`, read by psql."""
    token = link.split("/t/")[1]
    row = scratch.postgres.psql(
        "SELECT revision, cur_question, answers FROM respondents "
        f"WHERE token_hash = sha256(convert_to('{token}', 'UTF8'))", scratch.postgres.name).strip()
    if not row:
        fail("the respondent's row is not where its token's hash says")
    revision, question, answers = row.split("|")
    return int(revision), int(question), answers


def exported(scratch, name):
    folder = os.path.join(scratch.work, name)
    scratch.run("export", "--db", scratch.db, "--out-dir", folder)
    with open(os.path.join(folder, "summary.csv"), encoding="utf-8-sig", newline="") as file:
        rows = list(csv.reader(file, delimiter=";"))[1:]
    return sorted(next(field for field in row if re.fullmatch(r"[yn]{99}", field)) for row in rows)


def given(plans):
    return sorted(p.replace("1", "y").replace("0", "n") for p in plans)


def alternating(scratch, one, other):
    link = scratch.invite(one.url, "Попеременно")[0]
    answers = plan(1000)
    taker = Taker([one.url, other.url], link, answers)
    taker.run()
    if taker.error or taker.acknowledged != 99:
        fail(f"a respondent going from one server to the other stopped at {taker.acknowledged}: {taker.error}")
    revision, question, kept = stored(scratch, link)
    if kept != answers:
        fail(f"kept {kept}\n  given {answers}")
    print(f"  alternating: 99 answers through two servers in turn, all kept (revision {revision})")
    return answers


def racing(scratch, one, other):
    """Each question is answered twice at once, once through each server: stored once."""
    link = scratch.invite(one.url, "Гонка")[0]
    path = link[link.index("/t/"):]

    def post(url, at, action, statuses):
        connection = http.client.HTTPConnection(*host_port(url), timeout=30)
        connection.request("POST", path, body=f"at={at}&action={action}",
                           headers={"Content-Type": "application/x-www-form-urlencoded"})
        statuses.append(connection.getresponse().status)
        connection.close()

    statuses = []
    post(one.url, "about", "start", statuses)
    post(one.url, "intro", "continue", statuses)
    for number in range(1, RACES + 1):
        before, question, _ = stored(scratch, link)
        if question != number:
            fail(f"before race {number} the respondent is at question {question}")
        threads = [threading.Thread(target=post, args=(server.url, f"q{number}", "yes", statuses))
                   for server in (one, other)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        revision, question, answers = stored(scratch, link)
        if revision != before + 1 or question != number + 1:
            fail(f"two racing answers to question {number} left revision {revision} and question {question}, "
                 f"not {before + 1} and {number + 1}")
        if answers[:number] != "1" * number:
            fail(f"the answers after {number} races are {answers[:number]}")
    if any(status != 303 for status in statuses):
        fail(f"racing answers were answered {sorted(set(statuses))}")
    print(f"  racing: {RACES} answers each posted to both servers at once, each stored once")


def wait_for(takers, total, seconds=90):
    deadline = time.monotonic() + seconds
    while sum(taker.acknowledged for taker in takers) < total and time.monotonic() < deadline:
        if not any(taker.is_alive() for taker in takers):
            break
        time.sleep(0.01)


def faults(scratch, one, other, finished_before):
    links = scratch.invite(one.url, "Респондент", RESPONDENTS)
    plans = [plan(number) for number in range(RESPONDENTS)]
    # Half the respondents answer through each server.
    takers = [Taker([(one, other)[number % 2].url], link, answers)
              for number, (link, answers) in enumerate(zip(links, plans))]
    for taker in takers:
        taker.start()
    wait_for(takers, RESPONDENTS * 15)
    one.process.kill()
    one.process.wait()
    wait_for(takers[1::2], sum(taker.acknowledged for taker in takers[1::2]) + RESPONDENTS * 10)
    began = time.monotonic()
    scratch.postgres.restart()
    restarted = time.monotonic() - began
    for taker in takers:
        taker.join(60)
    acknowledged = [taker.acknowledged for taker in takers]
    failed = [taker for taker in takers if taker.error]
    if all(count == 99 for count in acknowledged[0::2]):
        fail(f"the server was not killed while its respondents answered: {acknowledged}")
    if all(count == 99 for count in acknowledged[1::2]):
        fail(f"PostgreSQL did not restart while the respondents answered: {acknowledged}")

    # The server that lived through the restart serves again; the killed one is started anew, and
    # every respondent goes on through both in turn.
    again = scratch.serve()
    resumed = [Taker([again.url, other.url], link, answers) for link, answers in zip(links, plans)]
    go_on(resumed, takers, "the faults")
    kept = exported(scratch, "export")
    if kept != given(plans + finished_before):
        fail("the export holds other answers than were given")
    print(f"  faults: kill -9 of one server and a restart of PostgreSQL ({restarted:.1f} s) after "
          f"{sum(acknowledged)} acknowledged answers, {len(failed)} respondents stopped by an error page; "
          f"every acknowledged answer kept, all {RESPONDENTS} finished through both servers")


def main():
    with Scratch(postgres=True) as scratch:
        one = scratch.serve()
        other = scratch.serve()
        finished = alternating(scratch, one, other)
        racing(scratch, one, other)
        faults(scratch, one, other, [finished])
        other.stop()
    print("PASS")


if __name__ == "__main__":
    main()
