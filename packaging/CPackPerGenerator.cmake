# Read by CPack for each generator (cmake/Packaging.cmake): the component
# "program" makes the Debian package, the installer and the Windows zip;
# the component "symbols" a zip of its own, named like the package it
# belongs to with "-debug".

# Every time CPack writes comes from SOURCE_DATE_EPOCH; in a tree unpacked
# from the source tarball, its file of that name says it, so the packages
# have the same bytes wherever the tarball is built.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS "${CPACK_TARVOSIL_SOURCE_DIR}/SOURCE_DATE_EPOCH")
    file(STRINGS "${CPACK_TARVOSIL_SOURCE_DIR}/SOURCE_DATE_EPOCH" epoch LIMIT_COUNT 1)
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_ARCHIVE_PROGRAM_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
    set(CPACK_ARCHIVE_SYMBOLS_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-debug)
    set(CPACK_COMPONENTS_ALL ${CPACK_TARVOSIL_ZIP_COMPONENTS})
else()
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVOSIL_BUILD_DIR};tarvosil2;program;/")
endif()
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-setup)
endif()
