#!/usr/bin/env bash
# tools/check-reproducible.sh [--all]
# Makes the release (built from its tarball, elsewhere), packs the test
# suite's own build (preset "test"; with --all, "windows" too) with the
# commit's time, and compares the packages byte for byte: the same bytes
# show that a package does not depend on where it is built, and that the
# program the suites test is the one that ships. diffoscope tells how a
# file differs.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--linux-only)
builds=(build-test)
[[ ${1:-} == --all ]] && mode=() && builds+=(build-windows)

tools/release.sh "${mode[@]}"
cmake --preset test > /dev/null
cmake --build --preset test
if [[ ${1:-} == --all ]]; then
    source tools/windows/prepare.sh
    cmake --preset windows --fresh > /dev/null
    cmake --build --preset windows
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvosil2-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
for build in "${builds[@]}"; do
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) cpack --config "$build/CPackConfig.cmake" -B "$scratch" > /dev/null
done

differ=0
for file in "$scratch"/*.*; do
    name=$(basename "$file")
    if cmp -s "$file" "dist/$name"; then
        echo "check-reproducible: $name: the same bytes"
    else
        echo "check-reproducible: $name DIFFERS between the release and the tested build"
        diffoscope --no-progress "dist/$name" "$file" | head -n 200 || true
        differ=1
    fi
done
exit $differ
