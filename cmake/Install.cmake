# Installation and packaging. The program finds its gazetteer beside its own
# executable, so both go into one private directory; a link in bin starts it
# (the program resolves the link to its real location); the desktop entry,
# the icons and the AppStream data make it a menu entry.

# The home page and the contact address are the ones the About text shows
# (TARVOSIL_WEB_ADDRESS, TARVOSIL_CONTACT_EMAIL); the AppStream screenshot is
# expected at <TARVOSIL_WEB_ADDRESS>/screenshot.png.

# Relative to the prefix, like every destination here, so that
# `cmake --install --prefix` and DESTDIR both move the whole tree.
set(TARVOSIL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tarvosil2)

tarvosil_install_binaries(TARGETS tarvosil2 RUNTIME DESTINATION ${TARVOSIL_PROGRAM_DIR})
install(FILES ${TARVOSIL_GAZETTEER_FILE} DESTINATION ${TARVOSIL_PROGRAM_DIR})

# A relative link, so it stays right wherever the prefix ends up.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_LIBEXECDIR
    BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR} OUTPUT_VARIABLE _tarvosil_to_libexec)
set(_tarvosil_packaging ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_tarvosil_packaging})
file(CREATE_LINK ${_tarvosil_to_libexec}/tarvosil2/tarvosil2 ${_tarvosil_packaging}/tarvosil2 SYMBOLIC)
install(FILES ${_tarvosil_packaging}/tarvosil2 DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${PROJECT_SOURCE_DIR}/packaging/tarvosil2.desktop.in
    ${_tarvosil_packaging}/${TARVOSIL_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarvosil2.metainfo.xml.in
    ${_tarvosil_packaging}/${TARVOSIL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_tarvosil_packaging}/${TARVOSIL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_tarvosil_packaging}/${TARVOSIL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The 32-pixel icon is the window's own emblem; the larger ones were drawn by
# the same generator.
add_executable(tarvosil_iconpng ${PROJECT_SOURCE_DIR}/packaging/IconPng.cpp)
target_link_libraries(tarvosil_iconpng PRIVATE Qt6::Gui)
set_target_properties(tarvosil_iconpng PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_tarvosil_packaging})
tarvosil_warnings(tarvosil_iconpng)

set(_tarvosil_icon32 ${_tarvosil_packaging}/icons/32x32/${TARVOSIL_APP_ID}.png)
add_custom_command(
    OUTPUT ${_tarvosil_icon32}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_tarvosil_packaging}/icons/32x32
    COMMAND tarvosil_iconpng ${PROJECT_SOURCE_DIR}/resources/tarvosil2.ico ${_tarvosil_icon32} 32
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/tarvosil2.ico tarvosil_iconpng
    COMMENT "Writing the 32-pixel desktop icon"
    VERBATIM
)
add_custom_target(tarvosil_icons ALL DEPENDS ${_tarvosil_icon32})

set(_tarvosil_hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${_tarvosil_icon32} DESTINATION ${_tarvosil_hicolor}/32x32/apps)
foreach(size 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}x${size}/tarvosil2.png
        DESTINATION ${_tarvosil_hicolor}/${size}x${size}/apps
        RENAME ${TARVOSIL_APP_ID}.png)
endforeach()

# The licences travel with the program (copyright: the program's MIT licence
# and the data's), and the list of the gazetteer's sources with the data.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/gazetteer/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME gazetteer.md)

# The Debian package, under /usr (the generator's default): Qt and SQLite
# dependencies come from dpkg-shlibdeps; the fonts are named by hand, since
# the program asks for them by family name. The program's symbols go into a
# zip of their own, laid out as the package installs: unpacked at the root,
# each symbols file lies beside its program.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE _tarvosil_architecture
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(CPACK_GENERATOR DEB ZIP)
set(CPACK_PACKAGE_FILE_NAME tarvosil2_${PROJECT_VERSION}_${_tarvosil_architecture})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_TARVOSIL_ZIP_COMPONENTS symbols)
# Debian wants its summary in English, and the long description in lines
# of under 80 characters.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "lookup tool for Italian comuni and foreign states"
    "A small desktop program, in Italian, that finds an Italian comune or a"
    "foreign state by its name (with * as a wildcard), its postcode (CAP) or"
    "its telephone prefix, and shows its province, plate code, region, CAP,"
    "prefix and health-authority code."
    ""
    "The gazetteer, built from public data of ISTAT, the Ministry of Health"
    "and ANPR, comes with it; the program never goes online.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
tarvosil_package(BINARIES ${TARVOSIL_PROGRAM_DIR}/$<TARGET_FILE_NAME:tarvosil2>)
