# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers

# Installation and the Debian package.
#
#   cmake --install BUILD [--prefix DIR]   the program, its desktop entry,
#                                          AppStream metainfo, icons, manual
#   cd BUILD && cpack -G DEB               zumbalo_<version>_<arch>.deb
#
# The desktop entry and the metainfo are kept in resources/; the manual page,
# the Debian changelog and the copyright file in packaging/.

include(GNUInstallDirs)

set(ZUMBALO_APP_ID org.example.Zumbalo)
set(ZUMBALO_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zumbalo)  # named after the package

install(TARGETS zumbalo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's version notes,
# as Debian's own packaging tools do.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    foreach(installed ${CMAKE_INSTALL_BINDIR}/zumbalo
                      ${ZUMBALO_MODULE_DESTINATION}/$<TARGET_FILE_NAME:zumbalo_wayland>)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${installed}\")
    endforeach()
endif()")
install(FILES resources/${ZUMBALO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/${ZUMBALO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The application icon for menus and software centres, made at build time
# from the same 32 x 32 picture the program shows: at its own size, and
# enlarged pixel by pixel for those that want 64 or 128 pixels (a software
# centre lists no application without an icon of at least 64). The tool has
# the picture built in from resources.qrc, as the program has; it is made
# again whenever the picture changes.
add_executable(zumbalo_icon_png packaging/icon_png.cpp)
target_link_libraries(zumbalo_icon_png PRIVATE zumbalo_toolkit zumbalo_resources)
set(_icons)
foreach(size 32 64 128)
    set(_dir ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
    set(_png ${_dir}/${ZUMBALO_APP_ID}.png)
    add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
        # A sanitizer build runs this tool too; leaks at its exit do not matter.
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:zumbalo_icon_png> ${_png} ${size}
        DEPENDS zumbalo_icon_png
        COMMENT "Application icon, ${size} x ${size}"
        VERBATIM)
    list(APPEND _icons ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page and the changelog, compressed without a time stamp so that
# the same sources give the same package.
find_program(ZUMBALO_GZIP gzip REQUIRED)
set(_compressed)
foreach(_source packaging/zumbalo.6 packaging/changelog)
    get_filename_component(_name ${_source} NAME)
    set(_out ${CMAKE_CURRENT_BINARY_DIR}/packaging/${_name})
    add_custom_command(OUTPUT ${_out}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${_source} ${_out}
        COMMAND ${ZUMBALO_GZIP} -9nf ${_out}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_source}
        VERBATIM)
    list(APPEND _compressed ${_out}.gz)
endforeach()
add_custom_target(zumbalo_desktop_files ALL DEPENDS ${_icons} ${_compressed})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/zumbalo.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz packaging/copyright
        DESTINATION ${ZUMBALO_DOCDIR})
install(FILES packaging/zumbalo.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zumbalo)

# The desktop entry and the metainfo are checked by the freedesktop.org and
# AppStream validators (packages desktop-file-utils and appstream); without
# them the checks are skipped, not passed.
if(BUILD_TESTING)
    find_program(ZUMBALO_DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(ZUMBALO_APPSTREAMCLI appstreamcli)
    set(_desktop ${CMAKE_CURRENT_SOURCE_DIR}/resources/${ZUMBALO_APP_ID}.desktop)
    set(_metainfo ${CMAKE_CURRENT_SOURCE_DIR}/resources/${ZUMBALO_APP_ID}.metainfo.xml)
    foreach(_check desktop_entry appstream_metainfo)
        if(_check STREQUAL desktop_entry AND ZUMBALO_DESKTOP_FILE_VALIDATE)
            set(_command ${ZUMBALO_DESKTOP_FILE_VALIDATE} ${_desktop})
        elseif(_check STREQUAL appstream_metainfo AND ZUMBALO_APPSTREAMCLI)
            set(_command ${ZUMBALO_APPSTREAMCLI} validate --no-net --explain ${_metainfo})
        else()
            set(_command sh -c "echo 'validator not installed'; exit 77")
        endif()
        add_test(NAME ${_check}_valid COMMAND ${_command})
        set_tests_properties(${_check}_valid PROPERTIES SKIP_RETURN_CODE 77)
    endforeach()
    # Every file of the source carries its licence and copyright lines, in
    # the file or in a .license file beside it (package reuse).
    find_program(ZUMBALO_REUSE reuse)
    if(ZUMBALO_REUSE)
        add_test(NAME licence_lines COMMAND ${ZUMBALO_REUSE} --root ${PROJECT_SOURCE_DIR} lint)
    else()
        add_test(NAME licence_lines COMMAND sh -c "echo 'reuse not installed'; exit 77")
    endif()
    set_tests_properties(licence_lines PROPERTIES SKIP_RETURN_CODE 77)
    # The program and its module as the package installs them are hardened as Debian's own
    # (tests/hardening.py, with hardening-check of package devscripts): in
    # every build the hardening applies to, but Debug, which has no checked
    # buffer functions.
    if(NOT ZUMBALO_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
        add_test(NAME release_hardening
                 COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/hardening.py
                         ${CMAKE_BINARY_DIR} ${CMAKE_CXX_COMPILER}
                         $<TARGET_FILE:zumbalo>
                         "$<TARGET_OBJECTS:zumbalo>" "$<TARGET_OBJECTS:zumbalo_resources>"
                         $<TARGET_FILE:zumbalo_windows> $<TARGET_FILE:zumbalo_toolkit>
                         $<TARGET_FILE:zumbalo_support>
                         --module $<TARGET_FILE:zumbalo_wayland> "$<TARGET_OBJECTS:zumbalo_wayland>"
                 COMMAND_EXPAND_LISTS)
        set_tests_properties(release_hardening PROPERTIES SKIP_RETURN_CODE 77)
    endif()
    # desktop-file-validate reports problems but exits 0 on some of them.
    if(ZUMBALO_DESKTOP_FILE_VALIDATE)
        set_tests_properties(desktop_entry_valid PROPERTIES FAIL_REGULAR_EXPRESSION "error:|warning:")
    endif()
endif()

# The Debian package. Its dependencies come from the libraries the program
# links (dpkg-shlibdeps, package dpkg-dev); the fonts that the windows ask
# for are recommended.
set(CPACK_PACKAGE_NAME zumbalo)
set(CPACK_PACKAGE_VENDOR "Zumbalo developers")
set(CPACK_PACKAGE_CONTACT "Zumbalo developers <zumbalo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse reflex game: click the target as fast as you can")
set(CPACK_PACKAGE_DESCRIPTION
    "Zumbalo is a small desktop game that trains fast, accurate use of the mouse.
Pick how long a game lasts, press Start, watch the countdown, then click
whichever of the 48 buttons shows Click! as fast as you can. When the time
is up the start window reports the hits, the misses and the average time per
hit. The game's windows are in Russian.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zumbalo developers <zumbalo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/zumbalo")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-urw-base35, fonts-dejavu-core, qt6-wayland")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Every member of the package, and the archives in it, bear the source's
# time (cmake/Reproducible.cmake), or the one the builder gives cpack.
if(NOT ZUMBALO_SOURCE_DATE_EPOCH STREQUAL "")
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackSourceDate.cmake)
    file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT
"if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${ZUMBALO_SOURCE_DATE_EPOCH})
endif()
")
endif()
include(CPack)
