# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers

# Qt's widget headers are most of what each source of the game compiles: the
# window layer, the windows, the program, the icon tool, the tests' helpers
# and the benchmarks. They are compiled once, as a precompiled header
# (cmake/qt_headers.h, for the object library below), and every target that
# compiles against Qt Widgets reuses it, unless it has a precompiled header of
# its own (the window tests share testing.h's, tests/CMakeLists.txt). A
# reused header must have been compiled with its users' options; all these
# targets have the same ones (the build type's, Qt's -fPIC, the
# sanitizers'). Where GCC finds that it does not fit, it reads the headers
# themselves: the header changes the build's speed, never what it makes.
add_library(zumbalo_qt_headers OBJECT ${CMAKE_CURRENT_LIST_DIR}/qt_headers.cpp)
target_link_libraries(zumbalo_qt_headers PRIVATE Qt6::Widgets)
target_precompile_headers(zumbalo_qt_headers PRIVATE ${CMAKE_CURRENT_LIST_DIR}/qt_headers.h)

# The targets defined in a directory and the directories below it.
function(zumbalo_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory ${subdirectories})
        zumbalo_targets_below(${subdirectory} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target is defined: those that link Qt Widgets, or the
# window layer or the windows that stand on it, reuse the header.
function(zumbalo_reuse_qt_headers)
    zumbalo_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|MODULE_LIBRARY|SHARED_LIBRARY)$"
           OR target STREQUAL "zumbalo_qt_headers")
            continue()
        endif()
        get_target_property(own ${target} PRECOMPILE_HEADERS)
        get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        if(own OR reused)
            continue()
        endif()
        get_target_property(libraries ${target} LINK_LIBRARIES)
        foreach(library Qt6::Widgets zumbalo_toolkit zumbalo_windows)
            if(library IN_LIST libraries)
                target_precompile_headers(${target} REUSE_FROM zumbalo_qt_headers)
                break()
            endif()
        endforeach()
    endforeach()
endfunction()
