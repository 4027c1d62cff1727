#!/bin/sh
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-test/ and runs every test; any sanitizer report fails its test. Then builds the fuzz
# targets with clang in build-fuzz/, runs each over its seed corpus and fuzzes it for 60 s. Last,
# as root, builds the Debian package in build-deb/ and installs, uses and removes it
# (tests/package/deb_session.sh).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORDINEL_SANITIZE=ON >/dev/null
cmake --build build-test -j2
ctest --test-dir build-test --output-on-failure -j2 --timeout 900
./tests/fuzz/run.sh 60
./tests/package/deb_session.sh
