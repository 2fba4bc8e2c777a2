#!/usr/bin/env bash
# The whole test command: installs what it needs, then runs the workflow
# presets of CMakePresets.json, each a configure, a build and CTest:
#   test     the test suite, the source format check among it
#   asan     the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz     each fuzz target for 30 seconds from its seeds (label "fuzz")
#   windows  the cross-built suite under Wine on a private X server, then
#            the installer and the zip as a user gets them (label
#            "windows-e2e"); the first run builds Qt for Windows, about 30
#            minutes of two cores, into a cache that later runs reuse: it
#            builds from the start, at the lowest priority, on what the
#            Linux suites leave idle
# and last, that the release's tarball and Debian package rebuild to the
# same bytes (tools/check-reproducible.sh), in a git work tree without
# changes, which is what a release is made from. The soak (label "soak")
# stays out.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh windows

mkdir -p build-toolchain
nice -n 19 tools/windows/toolchain.sh > build-toolchain/log 2>&1 &
toolchain=$!
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for workflow in test asan fuzz; do
    cmake --workflow --preset "$workflow"
done
wait "$toolchain" || { tail -n 40 build-toolchain/log; exit 1; }
(
    source tools/windows/prepare.sh
    tests/desktop/with-desktop.sh cmake --workflow --preset windows --fresh
)

if [[ ! -e .git ]]; then
    echo "test: the reproducibility check is skipped: a release is made from git"
elif [[ -n $(git status --porcelain) ]]; then
    echo "test: the reproducibility check is skipped: the work tree has changes"
else
    tools/check-reproducible.sh
fi
