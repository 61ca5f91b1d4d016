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
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# Compile options every target of the project gets.
function(vistrel_target_defaults target)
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
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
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

find_program(VISTREL_XVFB_RUN xvfb-run)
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
            if(A_XVFB AND VISTREL_XVFB_RUN)
                add_test(NAME ${suite}.${case}
                         COMMAND ${VISTREL_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                                 $<TARGET_FILE:${exe}> ${case})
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
    vistrel_target_defaults(${exe})
    if(VISTREL_CLANG)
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
