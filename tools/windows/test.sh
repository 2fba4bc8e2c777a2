#!/usr/bin/env bash
# The Windows build's tests, run on Linux: the Qt for Windows of the
# toolchain cache, the native tools the cross build runs, then the workflow
# preset "windows" on a private X server for Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/windows/prepare.sh
tests/desktop/with-desktop.sh cmake --workflow --preset windows --fresh
