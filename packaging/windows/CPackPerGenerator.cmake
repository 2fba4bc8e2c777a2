# Read by CPack for each generator: the installer's name says what it is, and
# the zip unpacks into one folder named like the file.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_TARVOSIL_INSTALLER_FILE_NAME}")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
