# The Windows program is one folder: the executable with its gazetteer beside
# it (the program looks beside itself), the Qt and MinGW libraries it loads,
# Qt's platform and style plugins, and the licences. The same folder is
# packed twice by CPack: as a zip to unpack anywhere and as an installer
# made with NSIS that installs for the current user, without administrator
# rights, with a Start-menu entry and an uninstaller.
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake)

install(TARGETS tarvosil2 RUNTIME DESTINATION .)
install(FILES ${TARVOSIL_GAZETTEER_FILE} DESTINATION .)

# Qt's libraries and the two plugins the program loads: the platform, without
# which no window opens, and the native style.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# MinGW's C++ runtime, from the compiler that built the program.
install(FILES ${TARVOSIL_MINGW_RUNTIME} DESTINATION .)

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

set(CPACK_PACKAGE_NAME tarvosil2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${TARVOSIL_DEVELOPER_NAME})
set(CPACK_PACKAGE_FILE_NAME tarvosil2-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "tarvosil 2")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP NSIS)

# The installer: our own short script (packaging/windows/NSIS.template.in),
# since CPack's own asks for administrator rights and writes to the machine's
# registry.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_PACKAGE_NAME "tarvosil 2")
set(CPACK_NSIS_DISPLAY_NAME "tarvosil 2")
set(CPACK_NSIS_INSTALLED_ICON_NAME tarvosil2.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/tarvosil2.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/tarvosil2.ico)
set(CPACK_NSIS_URL_INFO_ABOUT ${TARVOSIL_WEB_ADDRESS})
set(CPACK_NSIS_CONTACT ${TARVOSIL_CONTACT_EMAIL})
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY tarvosil2)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/CPackPerGenerator.cmake)
include(CPack)
