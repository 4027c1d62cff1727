#!/bin/sh
# Installs what is missing, builds Кординель in build/ and starts it.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORDINEL_TESTS=OFF -DKORDINEL_BENCH=OFF >/dev/null
cmake --build build -j2
exec ./build/kordinel "$@"
