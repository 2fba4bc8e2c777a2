#!/usr/bin/env bash
# tools/release.sh [--linux-only]
# The release of the commit checked out, into dist/:
#   1. the source tarball, made from git (workflow preset "source");
#   2. every package built from that tarball unpacked, without git, as anyone
#      who has only the tarball builds them: the Debian package and its
#      symbols (preset "release"), the Windows installer, zip and symbols
#      (preset "windows-release", left out by --linux-only);
#   3. SHA256SUMS, which lists them all.
# Every time the artifacts hold is the commit's (SOURCE_DATE_EPOCH), so the
# same commit gives the same bytes: tools/check-reproducible.sh shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -n $(git status --porcelain) ]]; then
    echo "release: the work tree has changes; commit or stash them first:" >&2
    git status --short >&2
    exit 1
fi
tools/setup.sh release

rm -rf dist
cmake --workflow --preset source --fresh
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/tarvosil2-release.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
tar -xf dist/*.tar.xz -C "$unpacked"
(
    cd "$unpacked"/*/
    cmake --workflow --preset release --fresh
    if [[ ${1:-} != --linux-only ]]; then
        source tools/windows/prepare.sh
        cmake --workflow --preset windows-release --fresh
    fi
)
find "$unpacked"/*/dist -maxdepth 1 -type f -exec mv -t dist {} +
(cd dist && sha256sum -- * > SHA256SUMS)
cat dist/SHA256SUMS
