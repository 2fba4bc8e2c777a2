# Sourced before a Windows workflow preset: installs what the cross build
# needs, finds (or builds, once) Qt for Windows and names it in
# TARVOSIL_WINDOWS_QT, which the presets read, and builds the native tools
# that the cross build runs. Run the preset with --fresh: CMake reads a
# toolchain only when it first configures a folder.
tools/setup.sh windows
TARVOSIL_WINDOWS_QT=$(tools/windows/toolchain.sh | tail -n 1)
export TARVOSIL_WINDOWS_QT
cmake --workflow --preset host-tools
