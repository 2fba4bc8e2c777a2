# The Windows program is one folder: the executable with its gazetteer beside
# it (the program looks beside itself), the Qt and MinGW libraries it loads,
# Qt's platform and style plugins, and the licences. The same folder is
# packed twice by CPack: as a zip to unpack anywhere and as an installer
# made with NSIS that installs for the current user, without administrator
# rights, with a Start-menu entry and an uninstaller.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake)

# The program and the two plugins it loads: the platform, without which no
# window opens, and the native style.
tarvosil_install_binaries(TARGETS tarvosil2 RUNTIME DESTINATION .)
tarvosil_install_binaries(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin LIBRARY DESTINATION platforms)
tarvosil_install_binaries(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin LIBRARY DESTINATION styles)
install(FILES ${TARVOSIL_GAZETTEER_FILE} DESTINATION .)

# The libraries they import, and those the libraries import in turn, found
# in their import tables when installing (cmake/InstallWindowsDlls.cmake).
# Windows' own libraries are told apart as those Wine provides.
find_path(TARVOSIL_WINDOWS_SYSTEM_DLLS kernel32.dll
    PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows /usr/lib64/wine/x86_64-windows
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARVOSIL_WINDOWS_SYSTEM_DLLS)
    message(FATAL_ERROR "Wine's Windows libraries (kernel32.dll) were not found; install wine64 "
        "or set TARVOSIL_WINDOWS_SYSTEM_DLLS to their folder")
endif()
tarvosil_install_binaries(CODE "
    set(TARVOSIL_BINARIES [[$<TARGET_FILE_NAME:tarvosil2>]]
        [[platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>]]
        [[styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>]])
    set(TARVOSIL_DLL_DIRS [[${TARVOSIL_WINDOWS_DLL_DIRS}]])
    set(TARVOSIL_SYSTEM_DLLS [[${TARVOSIL_WINDOWS_SYSTEM_DLLS}]])
    set(TARVOSIL_OBJDUMP [[${CMAKE_OBJDUMP}]])
    include([[${CMAKE_CURRENT_LIST_DIR}/InstallWindowsDlls.cmake]])
")

# Licences: the program's and the data's, Qt's (LGPL) with what it bundles,
# and the MinGW runtime's.
set(_tarvosil_licences licenze)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${_tarvosil_licences} RENAME tarvosil2-LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${_tarvosil_licences} RENAME copyright.txt)
install(FILES ${PROJECT_SOURCE_DIR}/gazetteer/README.md DESTINATION ${_tarvosil_licences} RENAME gazetteer.md)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY.txt DESTINATION ${_tarvosil_licences})
install(DIRECTORY ${TARVOSIL_QT_PREFIX}/licenses/ DESTINATION ${_tarvosil_licences}/qt)
install(FILES /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
    DESTINATION ${_tarvosil_licences} RENAME mingw-gcc-runtime-copyright.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright
    DESTINATION ${_tarvosil_licences} RENAME mingw-w64-copyright.txt)

# The installer and the zip hold the same folder; the zip unpacks into one
# folder named like it, and the symbols' zip into the same one, each beside
# its binary. The installer is our own short script
# (packaging/windows/NSIS.template.in), since CPack's own asks for
# administrator rights and writes to the machine's registry.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME tarvosil2-${PROJECT_VERSION}-win64)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_TARVOSIL_ZIP_COMPONENTS program symbols)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "tarvosil 2")
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_PACKAGE_NAME "tarvosil 2")
set(CPACK_NSIS_DISPLAY_NAME "tarvosil 2")
set(CPACK_NSIS_INSTALLED_ICON_NAME tarvosil2.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/tarvosil2.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/tarvosil2.ico)
set(CPACK_NSIS_URL_INFO_ABOUT ${TARVOSIL_WEB_ADDRESS})
set(CPACK_NSIS_CONTACT ${TARVOSIL_CONTACT_EMAIL})
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY tarvosil2)
tarvosil_package()
