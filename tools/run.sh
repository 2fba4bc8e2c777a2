#!/usr/bin/env bash
# Builds the program with its gazetteer (the preset "run") and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh run
cmake --preset run
cmake --build --preset run
exec build/bin/tarvosil2
