#!/usr/bin/env bash
# Builds tarvosil 2 for 64-bit Windows, cross-compiled on Debian with
# MinGW-w64, and leaves in dist/:
#   tarvosil2-1.00-win64-setup.exe  the installer (per user, no administrator)
#   tarvosil2-1.00-win64.zip        the same program as a folder to unpack
# The first run also builds Qt and SQLite for Windows (about an hour on two
# cores) into a cache that later runs reuse (tools/windows/toolchain.sh).
# TARVOSIL_WINDOWS_TESTS=ON builds the test suite into build-windows too.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/windows/common.sh

tools/setup.sh windows
prefix=$(windows_prefix)
build_host_tools
configure_windows "$prefix" "${TARVOSIL_WINDOWS_TESTS:-OFF}"
cmake --build "$windows_build"

rm -rf "$windows_build/_CPack_Packages"
(cd "$windows_build" && cpack -G "ZIP;NSIS")

version=$(sed -n 's/^#define TARVOSIL_VERSION "\(.*\)"/\1/p' "$windows_build/generated/tarvosil_version.h")
zip=tarvosil2-$version-win64.zip
installer=tarvosil2-$version-win64-setup.exe
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$windows_build/$zip" -d "$unpacked"
tools/windows/check-imports.sh "$unpacked"

mkdir -p dist
for file in "$installer" "$zip"; do
    cp "$windows_build/$file" dist/
    echo "dist/$file: $(du -h "dist/$file" | cut -f1)"
done
