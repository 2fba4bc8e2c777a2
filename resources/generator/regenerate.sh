#!/bin/sh
# Draws the window's pictures again into resources/.
# Usage: resources/generator/regenerate.sh [build directory]
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-"$source_dir/build-pictures"}
cmake -S "$source_dir" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target tarvosil_mkpictures
"$build_dir/bin/tarvosil_mkpictures" "$source_dir/resources"
echo "pictures written to $source_dir/resources"
