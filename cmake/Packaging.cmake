# What the Debian package and the Windows packages share: their metadata,
# where each part goes, and the programs' debug information split off into
# a component of its own.
#
# Every program and library is installed twice: whole in the component
# "program", which a plain `cmake --install` installs and the packages ship,
# there stripped and pointing to its symbols by a debug link; and in the
# component "symbols", left out of a plain install, there reduced to its
# debug information (<name>.debug beside where the binary lies). CPack packs
# the symbols into a zip of their own (packaging/CPackPerGenerator.cmake).
#
# include(Packaging.cmake) before the platform's layout, which installs its
# binaries through tarvosil_install_binaries(); tarvosil_package() after it.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)

# The release's source tarball, made from git (build preset "source"); the
# packages of a release are built from it unpacked.
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    add_custom_target(source_tarball
        COMMAND ${CMAKE_COMMAND} -DGIT=${GIT_EXECUTABLE} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DNAME=tarvosil2-${PROJECT_VERSION} -DOUTPUT_DIR=${PROJECT_SOURCE_DIR}/dist
            -P ${CMAKE_CURRENT_LIST_DIR}/SourceTarball.cmake
        VERBATIM)
endif()

# tarvosil_install_binaries(<install() arguments>): installs programs or
# libraries (TARGETS, IMPORTED_RUNTIME_ARTIFACTS, or CODE that copies them)
# into both components.
macro(tarvosil_install_binaries)
    install(${ARGN})
    install(${ARGN} COMPONENT symbols EXCLUDE_FROM_ALL)
endmacro()

# tarvosil_package([BINARIES <paths relative to the prefix>]): splits the
# binaries installed (BINARIES, or every .exe and .dll), then CPack.
function(tarvosil_package)
    cmake_parse_arguments(ARG "" "" "BINARIES" ${ARGN})
    set(split "
        set(TARVOSIL_SPLIT_BINARIES [[${ARG_BINARIES}]])
        set(TARVOSIL_OBJCOPY [[${CMAKE_OBJCOPY}]])
        set(TARVOSIL_STRIP [[${CMAKE_STRIP}]])
        set(TARVOSIL_SCRATCH [[${CMAKE_BINARY_DIR}/symbols-scratch]])
        include([[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SplitDebugInfo.cmake]])")
    install(CODE "set(TARVOSIL_SPLIT_KEEP program) ${split}")
    install(CODE "set(TARVOSIL_SPLIT_KEEP symbols) ${split}" COMPONENT symbols EXCLUDE_FROM_ALL)

    set(CPACK_PACKAGE_NAME tarvosil2)
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_VENDOR ${TARVOSIL_DEVELOPER_NAME})
    set(CPACK_PACKAGE_CONTACT "${TARVOSIL_DEVELOPER_NAME} <${TARVOSIL_CONTACT_EMAIL}>")
    set(CPACK_PACKAGE_HOMEPAGE_URL ${TARVOSIL_WEB_ADDRESS})
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
    set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
    set(CPACK_COMPONENTS_ALL program symbols)
    # Read for each generator: which component goes into which package.
    set(CPACK_TARVOSIL_BUILD_DIR ${CMAKE_BINARY_DIR})
    set(CPACK_TARVOSIL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackPerGenerator.cmake)
    # CPack's archives and the Debian package take every time they hold
    # from SOURCE_DATE_EPOCH; the installer holds none.
    include(CPack)
endfunction()
