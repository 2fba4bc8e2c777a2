# The program's version, written once in project(VERSION ...) and handed to the
# code through a generated header. The text is kept exactly as written there:
# "1.00" is the version, not "1.0".
include_guard(GLOBAL)

# The day the version above was released; the AppStream release entry carries it.
set(TARVOSIL_RELEASE_DATE "2026-12-16")

# Names the desktop entry, the icons and the AppStream data. Whoever publishes
# the program under a domain of their own sets it to that domain, reversed.
set(TARVOSIL_APP_ID "org.example.tarvosil2" CACHE STRING
    "Reverse-DNS identifier of the desktop entry, the icons and the AppStream data")

# Who makes the program, as software centres, the packages and the Windows
# version record show it.
set(TARVOSIL_DEVELOPER_NAME "The tarvosil 2 developers" CACHE STRING
    "Who makes the program, as software centres and the package show it")

configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
    ${CMAKE_BINARY_DIR}/generated/tarvosil_version.h @ONLY)

add_library(tarvosil_version INTERFACE)
target_include_directories(tarvosil_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
