# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers

# The hardening Debian builds its own packages with, for every build but the
# sanitizers' (whose runtime watches memory its own way):
#   - a canary on the stack of every function with an array or a local whose
#     address is taken, and the stack probed page by page where a frame
#     grows by more than a page, so that it cannot jump over the guard page;
#   - the CPU's control-flow protection marks (indirect branch targets and
#     the shadow stack);
#   - checked buffer functions where the compiler optimises (not in Debug);
#   - a warning for a format string, and an error for one that is not a
#     literal and has no arguments;
#   - relocations made read-only and resolved at start, and the program
#     position-independent.
# The flags are the ones dpkg-buildflags gives (package dpkg-dev) where it is
# installed, so that the build follows the distribution's list and the
# builder's own settings (DEB_BUILD_MAINT_OPTIONS, DEB_CXXFLAGS_APPEND,
# /etc/dpkg/buildflags.conf). Debian 12's list has neither stack clash nor
# control-flow protection (later ones have both): they are added where it
# lacks them. Without dpkg-buildflags the list below is used instead. The
# build type decides the optimisation and the debug information, so -O and
# -g are left out of dpkg-buildflags' list; the source and build folders'
# paths are rewritten by Reproducible.cmake, for both folders, so its own
# rewriting (of the working folder alone) is asked off.
#
# Sets ZUMBALO_HARDENING_FROM to the list's origin, for the configure log.

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

function(zumbalo_harden)
    set(cppflags -Wdate-time -D_FORTIFY_SOURCE=2)
    # In dpkg-buildflags' order, with what this adds to it last: the compiler
    # records its options in the debug information, and so in the build ID.
    set(cxxflags -fstack-protector-strong -Wformat -Werror=format-security
                 -fstack-clash-protection -fcf-protection)
    set(ldflags -Wl,-z,relro -Wl,-z,now)
    set(from "the list of Hardening.cmake")

    find_program(ZUMBALO_DPKG_BUILDFLAGS dpkg-buildflags)
    mark_as_advanced(ZUMBALO_DPKG_BUILDFLAGS)
    if(ZUMBALO_DPKG_BUILDFLAGS)
        set(options "hardening=+all reproducible=-fixfilepath,-fixdebugpath")
        if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
            # The builder's own settings come after ours, and so decide.
            string(APPEND options " $ENV{DEB_BUILD_MAINT_OPTIONS}")
        endif()
        foreach(kind cppflags cxxflags ldflags)
            string(TOUPPER ${kind} name)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${options}"
                        ${ZUMBALO_DPKG_BUILDFLAGS} --get ${name}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
            endif()
            separate_arguments(flags UNIX_COMMAND "${flags}")
            list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
            set(${kind} ${flags})
        endforeach()
        list(APPEND cxxflags -fstack-clash-protection -fcf-protection)
        list(REMOVE_DUPLICATES cxxflags)
        set(from "dpkg-buildflags, with stack clash and control-flow protection")
    endif()
    # Both protections are made for some processors only (control-flow
    # protection for x86): where the compiler has no such thing for this one,
    # it goes without.
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "ZUMBALO_HAS${flag}" known)
        check_cxx_compiler_flag(${flag} ${known})
        if(NOT ${known})
            list(REMOVE_ITEM cxxflags ${flag})
        endif()
    endforeach()

    # Checked buffer functions need optimisation: in a Debug build glibc's
    # headers only warn that they are off.
    list(TRANSFORM cppflags REPLACE "^(-D_FORTIFY_SOURCE.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
    add_compile_options(${cppflags} ${cxxflags})
    add_link_options(${ldflags})
    set(ZUMBALO_HARDENING_FROM "${from}" PARENT_SCOPE)
endfunction()

if(NOT ZUMBALO_SANITIZE)
    # Qt compiles every program that links it as position-independent code
    # (-fPIC, which comes after CMake's -fPIE and so decides); this links each
    # program as such (-pie) where the compiler does not by itself.
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    zumbalo_harden()
    message(STATUS "Hardening flags from ${ZUMBALO_HARDENING_FROM}")
endif()
