# Helpers that keep the declaration of a library, plug-in, program, test,
# fuzz target or benchmark to a few lines.

include(CMakeParseArguments)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(VISTREL_CLANG ON)
else()
    set(VISTREL_CLANG OFF)
endif()

if(VISTREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    if(VISTREL_CLANG)
        # Qt calls slots and metatype helpers through cast function pointers.
        add_compile_options(-fno-sanitize=function)
    endif()
endif()

if(VISTREL_SANITIZE_THREAD)
    if(VISTREL_SANITIZE)
        message(FATAL_ERROR "VISTREL_SANITIZE_THREAD and VISTREL_SANITIZE exclude each other")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(VISTREL_FUZZ_INSTRUMENT)
    if(NOT VISTREL_CLANG)
        message(FATAL_ERROR "VISTREL_FUZZ_INSTRUMENT needs clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(VISTREL_SANITIZER_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)
set(VISTREL_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "QT_LOGGING_RULES=qt.qpa.*=false"
    "ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1"
    "LSAN_OPTIONS=suppressions=${VISTREL_SANITIZER_SUPPRESSIONS}:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp:print_suppressions=0:second_deadlock_stack=1")

option(VISTREL_PRECOMPILED_HEADERS "Precompile the Qt and standard headers" ON)

# Compile options every target of the project gets. Unless NO_PRECOMPILED_HEADERS
# is given, the target also shares the precompiled headers of its kind (see
# vistrel_use_precompiled_headers).
function(vistrel_target_defaults target)
    cmake_parse_arguments(A "NO_PRECOMPILED_HEADERS" "" "" ${ARGN})
    if(NOT A_NO_PRECOMPILED_HEADERS)
        set_property(GLOBAL APPEND PROPERTY VISTREL_PCH_TARGETS ${target})
    endif()
    # Sources are often picked up by pattern. Ninja's autogen step only
    # watches the files moc saw last time, so when the list of sources
    # changes, drop its timestamp and moc looks at the target again.
    get_target_property(sources ${target} SOURCES)
    string(SHA1 digest "${sources}")
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.sources)
    if(EXISTS ${stamp})
        file(READ ${stamp} previous)
    else()
        set(previous "")
    endif()
    if(NOT previous STREQUAL digest)
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
        file(WRITE ${stamp} "${digest}")
    endif()
    vistrel_compile_flags(${target})
endfunction()

# The warnings and Qt settings of every source; a precompiled header is only
# used with the flags it was made with, so they live in one place.
function(vistrel_compile_flags target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# The targets that a target's compilation sees: itself, what it links and,
# from each of those, what they pass on. Link-only entries pass nothing on.
function(vistrel_compile_closure target out)
    set(pending ${target})
    set(seen)
    while(pending)
        list(POP_FRONT pending item)
        if(item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        if(item STREQUAL target)
            get_target_property(links ${item} LINK_LIBRARIES)
        else()
            get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
        endif()
        foreach(link IN LISTS links)
            if(link AND NOT link MATCHES "^\\$<" AND NOT link MATCHES "-NOTFOUND$")
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Called once all targets exist. The Qt and standard headers of
# cmake/precompiled.h are compiled once per kind of target and shared
# (REUSE_FROM). A compiler takes a precompiled header only with the flags it
# was made with, and the header's content follows the Qt modules whose macros
# it tests (Gui, Widgets, Test, and Network under Test): those modules make
# the kind. Each kind has an object library of its own that carries exactly
# the common flags; a target adds only macros the header never tests. Qt
# makes every target that links it position-independent; a target without Qt
# has no use for the header.
function(vistrel_use_precompiled_headers)
    if(NOT VISTREL_PRECOMPILED_HEADERS)
        return()
    endif()
    get_property(targets GLOBAL PROPERTY VISTREL_PCH_TARGETS)
    foreach(target ${targets})
        vistrel_compile_closure(${target} closure)
        if(NOT Qt5::Core IN_LIST closure)
            continue()
        endif()
        set(modules Core)
        foreach(module Gui Widgets Test)
            if(Qt5::${module} IN_LIST closure)
                list(APPEND modules ${module})
            endif()
        endforeach()
        if(Test IN_LIST modules AND Qt5::Network IN_LIST closure)
            list(APPEND modules Network)
        endif()
        string(JOIN _ owner vistrel_pch ${modules})
        if(NOT TARGET ${owner})
            add_library(${owner} OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
            list(TRANSFORM modules PREPEND Qt5:: OUTPUT_VARIABLE qt)
            target_link_libraries(${owner} PRIVATE ${qt})
            set_target_properties(${owner} PROPERTIES
                POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
            vistrel_compile_flags(${owner})
            # Without time stamps in the header, ccache can reuse it.
            if(VISTREL_CLANG)
                target_compile_options(${owner} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
            endif()
            target_precompile_headers(${owner} PRIVATE
                "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/precompiled.h>")
        endif()
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endforeach()
endfunction()

# vistrel_add_library(<name> [STATIC] SOURCES ... [PUBLIC_LINKS ...] [LINKS ...])
# Public headers sit at the top of the library's directory and are included
# as <dir/header.h>, so the parent directory is the public include path.
#
# Private parts, one convention for every library:
# - A public header includes only public headers (its own library's or
#   another's) and declares what it merely names; scripts/check-headers.sh,
#   run by the test command, fails when one includes an internal header.
# - Everything else of a library lives in its internal/ folder, in the
#   namespace <Library>::Internal, and is included only by that library's own
#   sources and tests; no other library includes it.
# - A public class keeps its data behind a pointer to a class that its header
#   only declares (QScopedPointer<Internal::FooPrivate> d, or the internal
#   helper itself when that is all the data); the class is defined in the
#   .cpp, or in internal/ when several sources share it.
# - A contract that another library implements or derives from (the editor
#   interfaces, the private base of the meter classes Meter::Internal::
#   IMeterPrivate and Colorimeter::Internal::IColorimeterPrivate) is public:
#   it lives in a public header named for it and keeps the Internal namespace,
#   which tells applications that it is not theirs to use.
function(vistrel_add_library name)
    cmake_parse_arguments(A "STATIC" "" "SOURCES;PUBLIC_LINKS;LINKS" ${ARGN})
    if(A_STATIC)
        add_library(${name} STATIC ${A_SOURCES})
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
        add_library(${name} SHARED ${A_SOURCES})
    endif()
    get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    target_include_directories(${name} PUBLIC ${parent})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_LINKS} PRIVATE ${A_LINKS})
    vistrel_target_defaults(${name})
endfunction()

# vistrel_add_plugin(<name> SOURCES ... [PUBLIC_LINKS ...] [LINKS ...])
# The programs link their plug-ins and construct the entry objects directly.
function(vistrel_add_plugin name)
    vistrel_add_library(${name} ${ARGN})
endfunction()

# vistrel_add_program(<name> SOURCES ... LINKS ...)
function(vistrel_add_program name)
    cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LINKS})
    vistrel_target_defaults(${name})
    set_property(GLOBAL APPEND PROPERTY VISTREL_PROGRAMS ${name})
endfunction()

# Mesa's software driver, kept loaded for the whole run of a display test:
# unloaded at exit, its allocations could not be named by the leak check.
find_file(VISTREL_MESA_SOFTWARE_DRIVER swrast_dri.so
          PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri /usr/lib64/dri
          NO_DEFAULT_PATH)

# vistrel_add_test(<suite> [XVFB] SOURCES tst_a.cpp tst_b.cpp helper.cpp ... LINKS ...)
# One executable per suite; every tst_<case>.cpp registers its test class with
# VISTREL_TEST() and becomes the CTest test <suite>.<case>. With XVFB the tests
# need a real display server (OpenGL through Mesa): they run on the xcb
# platform inside `xvfb-run -a` when it is installed, else offscreen.
function(vistrel_add_test suite)
    if(NOT VISTREL_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "XVFB" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT 300)
    endif()
    set(exe tst_${suite})
    add_executable(${exe} ${A_SOURCES})
    target_link_libraries(${exe} PRIVATE vistrel_testmain ${A_LINKS})
    target_compile_definitions(${exe} PRIVATE
        TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    vistrel_target_defaults(${exe})
    foreach(src ${A_SOURCES})
        get_filename_component(stem ${src} NAME_WE)
        if(stem MATCHES "^tst_(.+)$")
            set(case ${CMAKE_MATCH_1})
            set(environment ${VISTREL_TEST_ENVIRONMENT})
            if(A_XVFB)
                # xvfb-run is looked for when the test runs: a machine without
                # it (or one that lost it since the configure step) runs the
                # test offscreen instead of failing to start it.
                add_test(NAME ${suite}.${case}
                         COMMAND sh -c "if command -v xvfb-run >/dev/null 2>&1; then exec xvfb-run -a -s '-screen 0 1280x1024x24' \"$@\"; else QT_QPA_PLATFORM=offscreen exec \"$@\"; fi"
                                 xvfb $<TARGET_FILE:${exe}> ${case})
                list(TRANSFORM environment REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
                if(VISTREL_MESA_SOFTWARE_DRIVER)
                    list(APPEND environment "LD_PRELOAD=${VISTREL_MESA_SOFTWARE_DRIVER}")
                endif()
                # Parallel xvfb-run calls may pick the same display.
                set_property(TEST ${suite}.${case} PROPERTY RESOURCE_LOCK xvfb)
            else()
                add_test(NAME ${suite}.${case} COMMAND ${exe} ${case})
            endif()
            set_tests_properties(${suite}.${case} PROPERTIES
                ENVIRONMENT "${environment}"
                TIMEOUT ${A_TIMEOUT}
                LABELS ${suite})
        endif()
    endforeach()
endfunction()

# vistrel_add_fuzzer(<name> SOURCES fuzz_x.cpp LINKS ... CORPUS <dir>)
# With clang the target is a libFuzzer binary (scripts/fuzz.sh runs it for a
# given time); otherwise it is linked with a replay main. Either way CTest
# replays the committed seed corpus once.
function(vistrel_add_fuzzer name)
    if(NOT VISTREL_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "" "CORPUS" "SOURCES;LINKS" ${ARGN})
    set(exe fuzz_${name})
    add_executable(${exe} ${A_SOURCES})
    target_link_libraries(${exe} PRIVATE ${A_LINKS})
    # Instrumented for the fuzzer: other flags than any precompiled header.
    vistrel_target_defaults(${exe} NO_PRECOMPILED_HEADERS)
    # libFuzzer does not run under ThreadSanitizer; the replay main does.
    if(VISTREL_CLANG AND NOT VISTREL_SANITIZE_THREAD)
        target_compile_options(${exe} PRIVATE -fsanitize=fuzzer)
        target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    else()
        target_link_libraries(${exe} PRIVATE vistrel_fuzzreplay)
    endif()
    get_filename_component(corpus ${A_CORPUS} ABSOLUTE)
    add_test(NAME fuzz.${name} COMMAND ${exe} -runs=0 ${corpus}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(fuzz.${name} PROPERTIES
        ENVIRONMENT "${VISTREL_TEST_ENVIRONMENT}" TIMEOUT 300 LABELS fuzz)
    set_property(GLOBAL APPEND PROPERTY VISTREL_FUZZERS "${exe}=${corpus}")
endfunction()

# vistrel_add_benchmark(<name> SOURCES ... LINKS ...)
function(vistrel_add_benchmark name)
    if(NOT VISTREL_BUILD_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
    set(exe bench_${name})
    add_executable(${exe} ${A_SOURCES})
    target_link_libraries(${exe} PRIVATE ${A_LINKS})
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/benchmarks)
    vistrel_target_defaults(${exe})
    set_property(GLOBAL APPEND PROPERTY VISTREL_BENCHMARKS ${exe})
endfunction()
