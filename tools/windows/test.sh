#!/usr/bin/env bash
# The Windows build's tests, run on Linux: the cross-built test suite under
# Wine (CTest, with Wine as the emulator; the window tests on Qt's offscreen
# platform), then the installer and the zip as a user gets them
# (tests/windows/tst_installer.sh), on a private X server with a window
# manager.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/windows/common.sh

TARVOSIL_WINDOWS_TESTS=ON tools/package-windows.sh

desktop=tests/desktop/with-desktop.sh
# The tests' Wine prefix, made before they start side by side.
WINEPREFIX=$windows_build/wineprefix tools/windows/wine-run.sh --version
"$desktop" ctest --test-dir "$windows_build" --output-on-failure -j "$(nproc)"

version=$(sed -n 's/^#define TARVOSIL_VERSION "\(.*\)"/\1/p' "$windows_build/generated/tarvosil_version.h")
"$desktop" --window-manager tests/windows/tst_installer.sh \
    "dist/tarvosil2-$version-win64-setup.exe" "dist/tarvosil2-$version-win64.zip" "$windows_build/installer-test"
