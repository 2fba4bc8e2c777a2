# Included by the Windows installation: installs beside the program every
# DLL that the installed programs and plugins (TARVOSIL_BINARIES, relative
# to the installation) import, and the DLLs those import in turn, taken
# from TARVOSIL_DLL_DIRS. Windows' own libraries, known as those in Wine's
# folder TARVOSIL_SYSTEM_DLLS, stay out. A DLL found nowhere stops the
# installation, and so the packages, with its name.
#
# CMake's own runtime dependency sets cannot do it here: they look the
# names up lower-cased, as Windows compares them, which on Linux misses
# Qt6Core.dll and the other names with capitals.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${TARVOSIL_OBJDUMP}")

# Every DLL that may ship, by its lower-cased name; the first folder wins.
foreach(dir ${TARVOSIL_DLL_DIRS})
    file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
    foreach(dll ${dlls})
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED available_${key})
            set(available_${key} "${dll}")
        endif()
    endforeach()
endforeach()

list(TRANSFORM TARVOSIL_BINARIES PREPEND "${root}/" OUTPUT_VARIABLE pending)
set(shipped)
while(pending)
    file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${pending}
        DIRECTORIES "${TARVOSIL_SYSTEM_DLLS}"
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
        RESOLVED_DEPENDENCIES_VAR windows_own
        UNRESOLVED_DEPENDENCIES_VAR imported)
    set(pending)
    foreach(name ${imported})
        string(TOLOWER "${name}" key)
        list(FIND shipped "${key}" index)
        if(index GREATER -1)
            continue()
        endif()
        if(NOT DEFINED available_${key})
            message(FATAL_ERROR "${name} is imported by the program or a library it loads, but is neither "
                "in ${TARVOSIL_DLL_DIRS} nor one of Windows' own libraries")
        endif()
        file(INSTALL "${available_${key}}" DESTINATION "${root}")
        get_filename_component(file_name "${available_${key}}" NAME)
        list(APPEND shipped "${key}")
        list(APPEND pending "${root}/${file_name}")
    endforeach()
endwhile()
