"""A PostgreSQL cluster of the tests' own, made with Debian's pg_createcluster and run by
pg_ctlcluster (as root): it listens only on a socket in its own folder, so that it meets no other
cluster, and the user running the tests may connect through that socket by peer authentication and
make databases. `stop` drops the cluster and its folder, leaving nothing behind.
Usage: pg_cluster.py start|stop|restart FOLDER NAME"""

import getpass
import glob
import os
import shutil
import subprocess
import sys

PORT = 5432  # the socket is in a folder of its own: the usual number meets no other cluster


def version():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/postgres"), key=lambda p: int(p.split("/")[4]))
    if not found:
        sys.exit("FAIL: PostgreSQL is not installed (scripts/deps.sh installs it)")
    return found[-1].split("/")[4]


def run(*command, check=True):
    done = subprocess.run(command, capture_output=True, text=True)
    if check and done.returncode != 0:
        sys.exit(f"FAIL: {' '.join(command)}: {done.stdout}{done.stderr}")
    return done


def exists(major, name):
    return os.path.isdir(f"/etc/postgresql/{major}/{name}")


def drop(major, name, folder):
    if exists(major, name):
        run("pg_ctlcluster", major, name, "stop", "-m", "immediate", check=False)
        run("pg_dropcluster", major, name)
    shutil.rmtree(folder, ignore_errors=True)


def start(major, name, folder):
    drop(major, name, folder)  # what a killed run left
    os.makedirs(folder)
    shutil.chown(folder, "postgres", "postgres")
    run("pg_createcluster", "--quiet", "--start-conf=manual", "-p", str(PORT), "-s", folder,
        "-d", os.path.join(folder, "data"), "-l", os.path.join(folder, "log"),
        "-o", "listen_addresses=", "-o", "max_connections=400", "-o", "shared_buffers=32MB",
        # Tests restart the server but never the machine: the disk need not be flushed (a
        # benchmark sets KORDINEL_PG_FSYNC=on to pay what a real server pays).
        "-o", "fsync=" + os.environ.get("KORDINEL_PG_FSYNC", "off"), major, name, "--", "--auth-local=peer", "--auth-host=reject")
    run("pg_ctlcluster", major, name, "start")
    user = getpass.getuser()
    run("runuser", "-u", "postgres", "--", "psql", "-q", "-h", folder, "-p", str(PORT), "-d", "postgres",
        "-v", "ON_ERROR_STOP=1", "-c", f'CREATE ROLE "{user}" LOGIN CREATEDB')


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("start", "stop", "restart"):
        sys.exit(__doc__)
    action, folder, name = sys.argv[1:]
    major = version()
    if action == "start":
        start(major, name, folder)
    elif action == "restart":
        run("pg_ctlcluster", major, name, "restart", "-m", "fast")
    else:
        drop(major, name, folder)


if __name__ == "__main__":
    main()
