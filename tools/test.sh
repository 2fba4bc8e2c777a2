#!/usr/bin/env bash
# The whole test command: installs what it needs, then runs the workflow
# presets of CMakePresets.json, each a configure, a build and CTest:
#   test     the test suite, the source format check among it
#   asan     the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz     each fuzz target for 30 seconds from its seeds (label "fuzz")
#   windows  the cross-built suite under Wine, then the installer and the
#            zip as a user gets them (label "windows-e2e"); the first run
#            builds Qt for Windows, about 25 minutes on two cores, into a
#            cache that later runs reuse (tools/windows/test.sh)
# and last, that the release's tarball and Debian packages rebuild to the
# same bytes elsewhere (tools/check-reproducible.sh), unless the work tree
# has changes, which a release refuses.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh windows

export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for workflow in test asan fuzz; do
    cmake --workflow --preset "$workflow"
done
tools/windows/test.sh

if git rev-parse --is-inside-work-tree > /dev/null 2>&1 && [[ -n $(git status --porcelain) ]]; then
    echo "test: the reproducibility check is skipped: the work tree has changes"
else
    tools/check-reproducible.sh
fi
