# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers

# The same sources give the same program and the same package, byte for byte,
# wherever and whenever they are built:
#   - Every time written into what is built is SOURCE_DATE_EPOCH: the
#     builder's, else the time of the source's last commit, else, outside
#     git, the date of the newest entry of packaging/changelog (read by
#     dpkg-parsechangelog, package dpkg-dev). rcc writes it as each
#     resource's file time, where it would write the time the file was
#     checked out (CMakeLists.txt), and cpack as the time of each member of
#     the package and of the archives in it (Packaging.cmake).
#   - The compiler writes the source folder's path as "." and the build
#     folder's as "build" (-ffile-prefix-map), in the debug information and
#     wherever a file's name is compiled in; so the build ID, which the linker
#     makes from the whole program with its debug information, changes only
#     with what is built. A Debug build keeps the real paths, for a debugger.
#     moc includes each header by its path from the build folder, which the
#     debug information keeps: two builds match where each build folder
#     stands in the same place in its source, as setup.sh's build/ does (or
#     build-release/, the name does not count).
# The time is read whenever CMake configures the build (every run of
# setup.sh does), and in git also after every commit, checkout or reset: the
# configuration depends on git's log of where HEAD went.
#
# Sets ZUMBALO_SOURCE_DATE_EPOCH (empty where no time is known) and
# ZUMBALO_SOURCE_DATE_EPOCH_FILE, a file that holds it and is written only
# when it changes, for the build steps that write it to depend on.

function(zumbalo_source_date_epoch out)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()
    find_package(Git QUIET)
    if(GIT_FOUND)
        # Only the source's own repository counts, not one it was unpacked in.
        execute_process(
            COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --git-path logs/HEAD
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE lines OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed)
            string(REPLACE "\n" ";" lines "${lines}")
            list(GET lines 0 top)
            list(GET lines 1 log)
            file(REAL_PATH "${top}" top)
            file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
        endif()
        if(NOT failed AND top STREQUAL source)
            execute_process(
                COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed ERROR_QUIET)
            file(REAL_PATH "${log}" log BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
            if(EXISTS "${log}")
                set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
                             CMAKE_CONFIGURE_DEPENDS "${log}")
            endif()
            if(NOT failed AND time MATCHES "^[0-9]+$")
                set(${out} ${time} PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()
    find_program(ZUMBALO_DPKG_PARSECHANGELOG dpkg-parsechangelog)
    mark_as_advanced(ZUMBALO_DPKG_PARSECHANGELOG)
    if(ZUMBALO_DPKG_PARSECHANGELOG)
        execute_process(
            COMMAND ${ZUMBALO_DPKG_PARSECHANGELOG}
                    -l ${PROJECT_SOURCE_DIR}/packaging/changelog -S Timestamp
            OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND time MATCHES "^[0-9]+$")
            set(${out} ${time} PARENT_SCOPE)
            return()
        endif()
    endif()
    set(${out} "" PARENT_SCOPE)
endfunction()

zumbalo_source_date_epoch(ZUMBALO_SOURCE_DATE_EPOCH)
if(ZUMBALO_SOURCE_DATE_EPOCH STREQUAL "")
    message(STATUS "No source time known: resources keep their files' times")
else()
    message(STATUS "Source time (SOURCE_DATE_EPOCH): ${ZUMBALO_SOURCE_DATE_EPOCH}")
endif()
set(ZUMBALO_SOURCE_DATE_EPOCH_FILE ${PROJECT_BINARY_DIR}/source_date_epoch)
file(CONFIGURE OUTPUT ${ZUMBALO_SOURCE_DATE_EPOCH_FILE}
     CONTENT "${ZUMBALO_SOURCE_DATE_EPOCH}\n")

# The build folder's rule comes last, so that the compiler, which applies the
# last rule that fits, takes it for a build folder inside the source.
add_compile_options(
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
