#!/bin/sh
# Saves docs/screenshot.png: the main window on a virtual X screen, through the
# real platform plugin (xcb) and the installed fonts, after one comune search.
# Usage: docs/screenshot/screenshot.sh [build directory] [comune]
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-"$source_dir/build"}
comune=${2:-"pom*"}

cmake --build "$build_dir" --target tarvosil_screenshot
mkdir -p "$source_dir/docs"
# 96 dots per inch, the resolution the layout was drawn for.
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" \
    env QT_QPA_PLATFORM=xcb "$build_dir/bin/tarvosil_screenshot" \
    "$source_dir/docs/screenshot.png" "$comune"
echo "saved $source_dir/docs/screenshot.png"
