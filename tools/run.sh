#!/usr/bin/env bash
# Builds the program with its gazetteer and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVOSIL_BUILD_TESTS=OFF
cmake --build build
exec build/bin/tarvosil2
