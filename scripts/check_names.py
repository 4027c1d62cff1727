#!/usr/bin/env python3
"""Checks the names in src/ against the rule in .clang-tidy, or renames what breaks it.

The work behind scripts/check_names.sh, which documents the commands. clang-tidy 14 reads each
file as the build compiles it (its compile_commands.json) and exports its findings with their
fixes; a name is judged by the file that declares it, so a folder can be let through (--except) or
renamed alone (--only) wherever the name is used.
"""
import argparse
import concurrent.futures
import json
import re
import os
import subprocess
import sys
import tempfile

import yaml

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLANG_TIDY = "clang-tidy-14"
APPLY = "clang-apply-replacements-14"
NAMING = "readability-identifier-naming"


def sources(build, folders):
    """The files of the compile database in build that lie in one of folders, each once."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    wanted = [os.path.join(ROOT, folder) + os.sep for folder in folders]
    files = []
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if any(path.startswith(w) for w in wanted) and path not in files:
            files.append(path)
    return [(build, path) for path in files]


def fuzz_database(build):
    """A compile database for the fuzz targets, which only a clang build of their own has."""
    fuzz = os.path.join(build, "names-fuzz")
    subprocess.run(["cmake", "-S", ROOT, "-B", fuzz, "-G", "Ninja", "-DKORDINEL_FUZZ=ON",
                    "-DCMAKE_CXX_COMPILER=clang++"], check=True, stdout=subprocess.DEVNULL)
    return fuzz


def tidy(job):
    """Runs clang-tidy on one file; its findings go to the file's own YAML in the job's folder."""
    build, path, out = job
    result = subprocess.run([CLANG_TIDY, "-quiet", "-p", build, "--warnings-as-errors=-*",
                             "--export-fixes=" + out, path],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return path, result.returncode, result.stdout


def run_all(jobs, workers, folder):
    """Runs clang-tidy over every (build, file); returns the exported YAML files and the failures."""
    os.makedirs(folder, exist_ok=True)
    numbered = [(build, path, os.path.join(folder, "%04d.yaml" % i))
                for i, (build, path) in enumerate(jobs)]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for path, code, output in pool.map(tidy, numbered):
            if code != 0:
                failures.append((path, output))
    return [out for _, _, out in numbered if os.path.exists(out)], failures


def declared_under(diagnostic, folders):
    path = diagnostic["DiagnosticMessage"]["FilePath"]
    return any(path.startswith(os.path.join(ROOT, f).rstrip(os.sep) + os.sep) for f in folders)


def location(diagnostic):
    """'path:line' of where the diagnostic points, the path from the top of the tree."""
    message = diagnostic["DiagnosticMessage"]
    path, offset = message["FilePath"], message["FileOffset"]
    with open(path, "rb") as f:
        line = f.read(offset).count(b"\n") + 1
    return "%s:%d" % (os.path.relpath(path, ROOT), line)


def selected(files, only, except_):
    """Yields (yaml file, its content, the diagnostics kept) for the names the options pick."""
    for name in files:
        with open(name, encoding="utf-8") as f:
            content = yaml.safe_load(f) or {}
        kept = [d for d in content.get("Diagnostics") or []
                if d["DiagnosticName"] != NAMING
                or (declared_under(d, only) and not declared_under(d, except_))]
        yield name, content, kept


def check(args, folder):
    subprocess.run([os.path.join(ROOT, "scripts", "clang_tidy_config.sh"), "--check"], check=True)
    files, failures = run_all(sources(args.build, ["src"]), args.jobs, folder)
    for path, output in failures:
        print("clang-tidy could not read %s:\n%s" % (os.path.relpath(path, ROOT), output))
    found, names = set(), set()
    for _, _, kept in selected(files, args.only, args.except_):
        for d in kept:
            found.add("%s: %s" % (location(d), d["DiagnosticMessage"]["Message"]))
            if d["DiagnosticName"] == NAMING:
                names.add("%s: %s" % (location(d), d["DiagnosticMessage"]["Message"]))
    for line in sorted(found):
        print(line)
    if names:
        print("%d names break the rule; scripts/check_names.sh --fix renames them" % len(names))
    return 1 if found or failures else 0


def code_words(path):
    """The words of a source file outside its comments and literals."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = re.sub(r'//[^\n]*|/\*.*?\*/|"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])*\'', " ", text,
                  flags=re.S)
    return set(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", text))


def local_headers(path, seen):
    """The headers of tests/, bench/ and packaging/ that path includes, directly or not."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for name in re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, flags=re.M):
        header = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if os.path.exists(header) and not header.startswith(os.path.join(ROOT, "src") + os.sep) \
                and header not in seen:
            seen.add(header)
            local_headers(header, seen)
    return seen


def fix(args, folder):
    # Every file of src/ tells which names break the rule and renames them there; of the tests,
    # benchmarks and fuzz targets only the files that use one of those names need reading.
    src_files, failures = run_all(sources(args.build, ["src"]), args.jobs, os.path.join(folder, "src"))
    names = set()
    for _, _, kept in selected(src_files, args.only, args.except_):
        names |= {re.search(r"'([^']+)'", d["DiagnosticMessage"]["Message"]).group(1)
                  for d in kept if d["DiagnosticName"] == NAMING}
    users = sources(args.build, ["tests", "bench", "packaging"])
    users += sources(fuzz_database(args.build), [os.path.join("tests", "fuzz")])
    users = [(build, path) for build, path in users
             if any(code_words(f) & names for f in local_headers(path, {path}))]
    user_files, more = run_all(users, args.jobs, os.path.join(folder, "users"))
    failures += more
    for path, output in failures:
        print("clang-tidy could not read %s:\n%s" % (os.path.relpath(path, ROOT), output))
    if failures:
        return 1
    renamed, unfixed = set(), set()
    for name, content, kept in selected(src_files + user_files, args.only, args.except_):
        naming = [d for d in kept if d["DiagnosticName"] == NAMING]
        for d in naming:
            message = d["DiagnosticMessage"]
            what = "%s: %s" % (location(d), message["Message"])
            (renamed if message.get("Replacements") else unfixed).add(what)
        content["Diagnostics"] = naming
        with open(name, "w", encoding="utf-8") as f:
            yaml.safe_dump(content, f)
    subprocess.run([APPLY, folder], check=True)
    for line in sorted(renamed):
        print("renamed  " + line)
    for line in sorted(unfixed):
        print("BY HAND  " + line)
    return 1 if unfixed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fix", action="store_true")
    parser.add_argument("--only", action="append", metavar="DIR")
    parser.add_argument("--except", dest="except_", action="append", default=[], metavar="DIR")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build-test"))
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.only = args.only or ["src"]
    with tempfile.TemporaryDirectory(prefix="names.") as folder:
        return fix(args, folder) if args.fix else check(args, folder)


if __name__ == "__main__":
    sys.exit(main())
