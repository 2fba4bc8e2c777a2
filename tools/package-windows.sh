#!/usr/bin/env bash
# Builds tarvosil 2 for 64-bit Windows, cross-compiled on Debian with
# MinGW-w64 (the workflow preset "windows-release"), and leaves in dist/ the
# installer (per user, no administrator), the zip and the zip of their debug
# symbols. The first run also builds Qt and SQLite for Windows (about 25
# minutes on two cores) into a cache that later runs reuse.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/windows/prepare.sh
cmake --workflow --preset windows-release --fresh
