# Shared by the Windows scripts (sourced): the toolchain, the native build
# whose generator and picture decoder the cross build runs, and the cross
# build itself, in build-windows/.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows_build=$repo/build-windows
host_build=$repo/build-host

# The Qt and SQLite built for Windows: built once, then taken from the cache.
windows_prefix() {
    "$repo/tools/windows/toolchain.sh" | tail -n 1
}

build_host_tools() {
    cmake -S "$repo" -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVOSIL_BUILD_TESTS=OFF > /dev/null
    cmake --build "$host_build" --target mkgazetteer tarvosil_embedpictures
}

# configure_windows <prefix> <ON|OFF: the tests too>
configure_windows() {
    local toolchain=$1/lib/cmake/Qt6/qt.toolchain.cmake
    # CMake reads a toolchain only when it first configures a folder: one
    # configured with another Qt (an older recipe's cache) starts afresh.
    local fresh=()
    if [[ -f $windows_build/CMakeCache.txt ]] \
        && ! grep -qsF "\"$toolchain\"" "$windows_build"/CMakeFiles/*/CMakeSystem.cmake; then
        fresh=(--fresh)
    fi
    cmake "${fresh[@]}" -S "$repo" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/tools/windows/mingw-w64-x86_64.cmake" \
        -DTARVOSIL_HOST_TOOLS_DIR="$host_build/bin" \
        -DTARVOSIL_BUILD_TESTS="$2" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$repo/tools/windows/wine-run.sh"
}
