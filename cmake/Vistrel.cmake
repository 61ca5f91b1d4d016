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

# A faster linker from Debian when one is installed: the sanitized test
# executables are large and linking them took as long as compiling a library.
# The code is the same whichever linker joins it.
option(VISTREL_FAST_LINKER "Link with mold (or lld) when it is installed" ON)
if(VISTREL_FAST_LINKER)
    include(CheckCXXSourceCompiles)
    foreach(linker mold lld)
        find_program(VISTREL_${linker}_PROGRAM NAMES ${linker} ld.${linker})
        if(VISTREL_${linker}_PROGRAM)
            set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${linker})
            check_cxx_source_compiles("int main() { return 0; }" VISTREL_LINKS_WITH_${linker})
            unset(CMAKE_REQUIRED_LINK_OPTIONS)
            if(VISTREL_LINKS_WITH_${linker})
                add_link_options(-fuse-ld=${linker})
                break()
            endif()
        endif()
    endforeach()
endif()

# The release programs are optimised as distributions build them (-O2):
# -O3, CMake's default, cost a third more compile time in the shipped code.
foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-O3( |$)" "\\1-O2\\2" CMAKE_${lang}_FLAGS_RELEASE
           "${CMAKE_${lang}_FLAGS_RELEASE}")
endforeach()

# Test code (test programs, fuzz replays, test fixtures and simulators) is
# compiled without optimisation: in an optimised build the check is about the
# code that ships, which keeps exactly its release flags, and under the
# sanitizers the test code is checked just the same; optimising the many test
# sources cost as much time as the product itself. A fuzzing build keeps its
# flags: there the harness runs millions of times.
if(VISTREL_FUZZ_INSTRUMENT)
    set(VISTREL_TEST_CODE_OPTIONS)
else()
    set(VISTREL_TEST_CODE_OPTIONS -O0)
endif()

# The sources of a target are compiled in batches, several to a compilation:
# the headers they share are read and their inline code compiled once per
# batch instead of once per source, which took most of the build time. The
# flags are those of each configuration either way. Every target's sources
# form one batch, the moc output of its headers included (see
# vistrel_moc_in_batch): each further batch read the precompiled header and
# compiled the inline and template code of the shared headers again, and on
# two processors one batch per target cut the cold build of the release tree
# from 1907 s to 1096 s. Names a source keeps to itself (anonymous
# namespaces, static functions) must therefore differ between the sources of
# one target.
option(VISTREL_UNITY_BUILD "Compile the sources of each target in batches" ON)
# Sources per batch; 0: all sources of a target.
set(VISTREL_UNITY_BUILD_BATCH_SIZE 0)
set(VISTREL_UNITY_TEST_BATCH_SIZE 0)
include(${CMAKE_CURRENT_LIST_DIR}/UnityApart.cmake)
list(TRANSFORM VISTREL_UNITY_APART PREPEND ${CMAKE_SOURCE_DIR}/)

set(VISTREL_SANITIZER_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)
# The freed-memory quarantine at 64 MB (the fuzzers' size) instead of 256:
# a test that churns through Qt's allocations touched fresh pages for every
# allocation until 256 MB had been freed, and a page fault is dear in a
# virtual machine (a third fewer faults, a sixth less processor time in a
# screen walk). A use of freed memory is still caught within the last 64 MB
# freed.
# Every test runs in the C locale whatever the machine's, the programs a
# journey starts among them: the programs show and read numbers in the
# system's locale, and the tests' texts are the C locale's unless a test
# sets another.
set(VISTREL_TEST_ENVIRONMENT
    "LC_ALL=C.UTF-8"
    "LANG=C.UTF-8"
    "QT_QPA_PLATFORM=offscreen"
    "QT_LOGGING_RULES=qt.qpa.*=false"
    "ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1:quarantine_size_mb=64"
    "LSAN_OPTIONS=suppressions=${VISTREL_SANITIZER_SUPPRESSIONS}:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp:print_suppressions=0:second_deadlock_stack=1")

option(VISTREL_PRECOMPILED_HEADERS "Precompile the Qt and standard headers" ON)

# Compile options every target of the project gets. Unless NO_PRECOMPILED_HEADERS
# is given, the target also shares the precompiled headers of its kind (see
# vistrel_use_precompiled_headers). TEST_CODE marks a target that only the
# tests use (see VISTREL_TEST_CODE_OPTIONS).
function(vistrel_target_defaults target)
    cmake_parse_arguments(A "NO_PRECOMPILED_HEADERS;TEST_CODE" "" "" ${ARGN})
    if(A_TEST_CODE)
        set_property(TARGET ${target} PROPERTY VISTREL_TEST_CODE ON)
        target_compile_options(${target} PRIVATE ${VISTREL_TEST_CODE_OPTIONS})
    endif()
    if(NOT A_NO_PRECOMPILED_HEADERS)
        set_property(GLOBAL APPEND PROPERTY VISTREL_PCH_TARGETS ${target})
    endif()
    if(VISTREL_UNITY_BUILD)
        if(A_TEST_CODE)
            set(batch ${VISTREL_UNITY_TEST_BATCH_SIZE})
        else()
            set(batch ${VISTREL_UNITY_BUILD_BATCH_SIZE})
        endif()
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
        set_source_files_properties(${VISTREL_UNITY_APART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        vistrel_moc_in_batch(${target})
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

# AUTOMOC compiles the moc output of a target's headers in a unit of its own,
# mocs_compilation.cpp, which CMake keeps out of the unity batches: with the
# precompiled header and the Qt headers the moc output includes, it cost about
# as much as a batch of sources. It is compiled inside the target's batch
# instead, through a source of our own that includes it; the generated file
# itself is no longer compiled (HEADER_FILE_ONLY). AUTOMOC runs before any
# source of the target is compiled, and it touches mocs_compilation.cpp
# whenever a moc output changes, which the dependencies of the batch follow.
function(vistrel_moc_in_batch target)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
        return()
    endif()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(mocs ${binary_dir}/${target}_autogen/mocs_compilation.cpp)
    set(wrapper ${binary_dir}/CMakeFiles/${target}.moc/mocs_in_batch.cpp)
    vistrel_write_if_changed(${wrapper}
        "// Generated: the moc output of the target's headers, in its unity batch.\n#include \"${mocs}\"\n")
    set_source_files_properties(${wrapper} TARGET_DIRECTORY ${target} PROPERTIES
        SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_AUTORCC ON)
    set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${wrapper})
endfunction()

# Lets `target` include <projectversion.h>, the project's version as a
# string. Only the targets that state the version see the generated header,
# so a new version rebuilds only them.
function(vistrel_use_project_version target)
    set(folder ${CMAKE_BINARY_DIR}/generated/projectversion)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/projectversion.h.in ${folder}/projectversion.h @ONLY)
    target_include_directories(${target} PRIVATE ${folder})
endfunction()

# moc reads every header a file includes, and following Qt's own headers
# made each run take more than half a second: most of the time spent building
# the tests. moc is given a light copy of Qt's and Qwt's headers instead
# (see cmake/moc.sh.in): each keeps only its #include and metatype lines
# and, for each QObject or gadget class it defines, an empty class of that
# name, which is all moc learns from them (arguments of signals whose types
# are pointers to QObjects or declared metatypes get registered). A class is thus known to moc exactly when its header
# is included, as before, and the generated code is the same.
function(vistrel_light_header source target)
    file(STRINGS ${source} lines
         REGEX "^[ \t]*#[ \t]*include|^[ \t]*(class|struct)[ \t]|Q_OBJECT|Q_GADGET|^[ \t]*Q_DECLARE_METATYPE")
    # "class Q_WIDGETS_EXPORT QWidget : ...": export and deprecation macros
    # stand between the keyword and the name.
    set(class_pattern
        "^[ \t]*(class|struct)[ \t]+(((Q|QT|QWT)_[A-Z0-9_]*)[ \t]+)*([A-Za-z_][A-Za-z0-9_]*)[^;]*$")
    set(content "")
    set(current "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(#[ \t]*include|Q_DECLARE_METATYPE)")
            string(APPEND content "${line}\n")
        elseif(line MATCHES "${class_pattern}")
            set(current ${CMAKE_MATCH_5})
            if(current MATCHES "^(QObject|(Q|QT|QWT)_[A-Z0-9_]*)$")
                set(current "")
            endif()
        elseif(current AND line MATCHES "^[ \t]*Q_OBJECT")
            string(APPEND content "class ${current} : public QObject { Q_OBJECT };\n")
            set(current "")
        elseif(current AND line MATCHES "^[ \t]*Q_GADGET")
            string(APPEND content "struct ${current} { Q_GADGET };\n")
            set(current "")
        endif()
    endforeach()
    file(WRITE ${target} "${content}")
endfunction()

function(vistrel_configure_moc)
    if(NOT TARGET Qt5::moc)
        return()
    endif()
    get_target_property(qt_dirs Qt5::Core INTERFACE_INCLUDE_DIRECTORIES)
    list(GET qt_dirs 0 qt_root)
    set(roots ${qt_root})
    if(QWT_INCLUDE_DIR)
        list(APPEND roots ${QWT_INCLUDE_DIR})
    endif()
    set(light ${CMAKE_BINARY_DIR}/mocheaders)
    string(SHA1 stamp "${roots}")
    if(NOT EXISTS ${light}/${stamp})
        file(REMOVE_RECURSE ${light})
        foreach(root ${roots})
            file(GLOB_RECURSE headers LIST_DIRECTORIES false ${root}/*)
            foreach(header ${headers})
                vistrel_light_header(${header} ${light}${header})
            endforeach()
        endforeach()
        file(WRITE ${light}/${stamp} "${roots}\n")
    endif()
    get_target_property(VISTREL_REAL_MOC Qt5::moc IMPORTED_LOCATION)
    set(VISTREL_LIGHT_HEADERS ${light})
    set(VISTREL_MOC ${CMAKE_BINARY_DIR}/cmake/moc.sh)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/moc.sh.in ${VISTREL_MOC}
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE @ONLY)
    set(VISTREL_MOC ${VISTREL_MOC} PARENT_SCOPE)
endfunction()

# The warnings and Qt settings of every source; a precompiled header is only
# used with the flags it was made with, so they live in one place.
function(vistrel_compile_flags target)
    if(VISTREL_MOC)
        set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${VISTREL_MOC})
    endif()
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
        # Test code may be compiled with other optimisation flags, which a
        # precompiled header must share.
        get_target_property(test_code ${target} VISTREL_TEST_CODE)
        set(kind ${modules})
        if(test_code AND VISTREL_TEST_CODE_OPTIONS)
            list(APPEND kind TestCode)
        endif()
        string(JOIN _ owner vistrel_pch ${kind})
        if(NOT TARGET ${owner})
            add_library(${owner} OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
            list(TRANSFORM modules PREPEND Qt5:: OUTPUT_VARIABLE qt)
            target_link_libraries(${owner} PRIVATE ${qt})
            set_target_properties(${owner} PROPERTIES
                POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
            vistrel_compile_flags(${owner})
            if(test_code)
                target_compile_options(${owner} PRIVATE ${VISTREL_TEST_CODE_OPTIONS})
            endif()
            # Without time stamps in the header, ccache can reuse it.
            if(VISTREL_CLANG)
                target_compile_options(${owner} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
            endif()
            target_precompile_headers(${owner} PRIVATE
                "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/precompiled.h>")
        endif()
        target_precompile_headers(${target} REUSE_FROM ${owner})
        if(NOT VISTREL_UNITY_BUILD)
            vistrel_light_moc_unit(${target})
        endif()
        vistrel_rcc_without_precompiled_headers(${target})
    endforeach()
endfunction()

# AUTOMOC compiles the moc output of a target's headers in one unit,
# mocs_compilation.cpp, which is empty when no header of the target declares
# a QObject or gadget (a test's classes are moc'ed into its own source).
# Loading the precompiled headers took seconds for such an empty unit, most of
# the time of the moc units in a build: an empty one goes without them. The
# headers are those AUTOMOC reads: the listed ones and those beside a source
# with its base name. A unit wrongly thought empty only compiles slower.
function(vistrel_light_moc_unit target)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(headers)
    foreach(source ${sources})
        if(source MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
        if(source MATCHES "\\.(h|hh|hpp|hxx|H)$")
            list(APPEND headers ${source})
        elseif(source MATCHES "^(.*)\\.(cpp|cc|cxx|C)$")
            foreach(suffix .h .hh .hpp .hxx _p.h)
                if(EXISTS ${CMAKE_MATCH_1}${suffix})
                    list(APPEND headers ${CMAKE_MATCH_1}${suffix})
                endif()
            endforeach()
        endif()
    endforeach()
    foreach(header ${headers})
        if(EXISTS ${header})
            file(STRINGS ${header} macros REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
            if(macros)
                return()
            endif()
        endif()
    endforeach()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The sources rcc makes of a target's resource files are byte arrays and a
# registration call that include no header of the project: reading the
# precompiled header made one take 3.7 s instead of 0.36 s. They go without
# it. AUTORCC writes qrc_<name>.cpp to a folder named for the checksum of the
# resource file's folder, as CMake computes it (cmFilePathChecksum): SHA-256
# of the name of the nearest root above the file followed by the folder's
# path relative to that root, the first ten characters of its base32. A path
# computed wrongly only leaves that unit slower.
function(vistrel_rcc_without_precompiled_headers target)
    get_target_property(autorcc ${target} AUTORCC)
    if(NOT autorcc)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(roots)
    foreach(root ${source_dir} ${binary_dir} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
        get_filename_component(root ${root} REALPATH)
        list(APPEND roots ${root})
    endforeach()
    set(seeds CurrentSource CurrentBinary ProjectSource ProjectBinary)
    set(alphabet ABCDEFGHIJKLMNOPQRSTUVWXYZ234567)
    set(outputs)
    foreach(source ${sources})
        if(NOT source MATCHES "\\.qrc$" OR source MATCHES "^\\$<")
            continue()
        endif()
        get_source_file_property(skip ${source} SKIP_AUTORCC)
        if(skip)
            continue()
        endif()
        get_filename_component(file ${source} ABSOLUTE BASE_DIR ${source_dir})
        get_filename_component(file ${file} REALPATH)
        get_filename_component(folder ${file} DIRECTORY)
        get_filename_component(name ${file} NAME_WLE)
        string(REPLACE "-" "_" name ${name})
        set(seed "")
        foreach(index RANGE 3)
            list(GET roots ${index} root)
            string(FIND "${file}" "${root}/" at)
            if(at EQUAL 0)
                list(GET seeds ${index} seed)
                file(RELATIVE_PATH relative ${root} ${folder})
                break()
            endif()
        endforeach()
        if(NOT seed)
            continue()
        endif()
        string(SHA256 hash "${seed}${relative}")
        string(SUBSTRING ${hash} 0 13 hash)
        math(EXPR bits "0x${hash}")
        set(checksum "")
        foreach(shift 47 42 37 32 27 22 17 12 7 2)
            math(EXPR digit "(${bits} >> ${shift}) & 31")
            string(SUBSTRING ${alphabet} ${digit} 1 letter)
            string(APPEND checksum ${letter})
        endforeach()
        list(APPEND outputs ${binary_dir}/${target}_autogen/${checksum}/qrc_${name}.cpp)
    endforeach()
    if(outputs)
        set_source_files_properties(${outputs} TARGET_DIRECTORY ${target} PROPERTIES
            SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

# vistrel_add_library(<name> [STATIC] [TEST_CODE] SOURCES ... [PUBLIC_LINKS ...] [LINKS ...])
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
    cmake_parse_arguments(A "STATIC;TEST_CODE" "" "SOURCES;PUBLIC_LINKS;LINKS" ${ARGN})
    if(A_STATIC)
        add_library(${name} STATIC ${A_SOURCES})
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
        add_library(${name} SHARED ${A_SOURCES})
    endif()
    get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    target_include_directories(${name} PUBLIC ${parent})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_LINKS} PRIVATE ${A_LINKS})
    if(A_TEST_CODE)
        vistrel_target_defaults(${name} TEST_CODE)
    else()
        vistrel_target_defaults(${name})
    endif()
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

# vistrel_add_test(<suite> [XVFB] [XVFB_CASES case ...] SOURCES tst_a.cpp tst_b.cpp helper.cpp
#                  ... LINKS ...)
# One executable per suite; every tst_<case>.cpp registers its test class with
# VISTREL_TEST() and becomes the CTest test <suite>.<case>. With XVFB the tests
# need a real display server (OpenGL through Mesa): they run on the xcb
# platform inside an Xvfb server of their own (cmake/xvfb-exec.sh) when Xvfb
# is installed, else offscreen.
# XVFB_CASES names the only cases of the suite that need it.
set(VISTREL_XVFB_EXEC ${CMAKE_CURRENT_LIST_DIR}/xvfb-exec.sh)
include(${CMAKE_CURRENT_LIST_DIR}/TestCosts.cmake)

# The suites (and single cases, <suite>.<case>) that run once more in the
# optimised tree with the machine's locale German, a decimal comma
# (<suite>.<case>.de_DE, label de_DE; scripts/test.sh runs them after the
# other tests): the typed fields, the factor tables and the pages and panels
# that show numbers. There a test that assumes the C locale without setting
# it fails. Each runs in a few seconds; together they take under a minute on
# two processors.
set(VISTREL_GERMAN_LOCALE_TESTS
    numbers utils amendis sidebar tableviews spectralviews temporalviews
    meter.valuecheck tovani.frontsettings pexaro.properties graphyx.testmodevariants
    sondrel.correctionfourcoloreditor sondrel.correctionmatch sondrel.correctionoverall
    sondrel.correctionrmatrix sondrel.correctionwizards sondrel.virtualsetup
    lumentor.setuppage mendora.panels mendora.rangecalibrationeditor)

function(vistrel_add_test suite)
    if(NOT VISTREL_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "XVFB" "TIMEOUT" "SOURCES;LINKS;XVFB_CASES" ${ARGN})
    if(NOT A_TIMEOUT)
        # A sanitized test costs two to three times the processor time, and
        # on two processors six tests share them: a case of 100
        # processor-seconds (a large archive saved and read) ran into five
        # minutes there while passing. A hung test still ends.
        if(VISTREL_SANITIZE OR VISTREL_SANITIZE_THREAD)
            set(A_TIMEOUT 600)
        else()
            set(A_TIMEOUT 300)
        endif()
    endif()
    set(exe tst_${suite})
    add_executable(${exe} ${A_SOURCES})
    target_link_libraries(${exe} PRIVATE vistrel_testmain ${A_LINKS})
    target_compile_definitions(${exe} PRIVATE
        TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    vistrel_target_defaults(${exe} TEST_CODE)
    foreach(src ${A_SOURCES})
        get_filename_component(stem ${src} NAME_WE)
        if(stem MATCHES "^tst_(.+)$")
            set(case ${CMAKE_MATCH_1})
            set(environment ${VISTREL_TEST_ENVIRONMENT})
            # QTest stops a test function after 5 minutes of its own: on a
            # loaded machine a slow case of a suite given more time then
            # failed before the suite's limit. The suite's limit holds.
            math(EXPR function_timeout "${A_TIMEOUT} * 1000")
            list(APPEND environment "QTEST_FUNCTION_TIMEOUT=${function_timeout}")
            if(A_XVFB OR case IN_LIST A_XVFB_CASES)
                # Xvfb is looked for when the test runs: a machine without it
                # (or one that lost it since the configure step) runs the test
                # offscreen instead of failing to start it.
                set(command sh ${VISTREL_XVFB_EXEC} $<TARGET_FILE:${exe}> ${case})
                list(TRANSFORM environment REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
                if(VISTREL_MESA_SOFTWARE_DRIVER)
                    list(APPEND environment "LD_PRELOAD=${VISTREL_MESA_SOFTWARE_DRIVER}")
                endif()
            else()
                set(command ${exe} ${case})
            endif()
            add_test(NAME ${suite}.${case} COMMAND ${command})
            set_tests_properties(${suite}.${case} PROPERTIES
                ENVIRONMENT "${environment}"
                TIMEOUT ${A_TIMEOUT}
                LABELS ${suite})
            vistrel_set_test_cost(${suite}.${case})
            if(NOT (VISTREL_SANITIZE OR VISTREL_SANITIZE_THREAD)
               AND (suite IN_LIST VISTREL_GERMAN_LOCALE_TESTS
                    OR "${suite}.${case}" IN_LIST VISTREL_GERMAN_LOCALE_TESTS))
                list(TRANSFORM environment REPLACE "^(LC_ALL|LANG)=.*" "\\1=de_DE.UTF-8")
                add_test(NAME ${suite}.${case}.de_DE COMMAND ${command})
                set_tests_properties(${suite}.${case}.de_DE PROPERTIES
                    ENVIRONMENT "${environment}"
                    TIMEOUT ${A_TIMEOUT}
                    LABELS "${suite};de_DE")
                set_property(GLOBAL APPEND PROPERTY VISTREL_GERMAN_LOCALE_ADDED
                             ${suite} ${suite}.${case})
            endif()
        endif()
    endforeach()
endfunction()

# Called once every suite is declared: each name of
# VISTREL_GERMAN_LOCALE_TESTS is a suite or case that runs there, so that a
# suite or case renamed or moved leaves no hole in the German run unsaid.
function(vistrel_check_german_locale_tests)
    if(NOT VISTREL_BUILD_TESTS OR VISTREL_SANITIZE OR VISTREL_SANITIZE_THREAD)
        return()
    endif()
    get_property(added GLOBAL PROPERTY VISTREL_GERMAN_LOCALE_ADDED)
    foreach(name ${VISTREL_GERMAN_LOCALE_TESTS})
        if(NOT name IN_LIST added)
            message(FATAL_ERROR "VISTREL_GERMAN_LOCALE_TESTS names ${name}: no such suite or case")
        endif()
    endforeach()
endfunction()

# Writes a generated source only when its text changes: an unchanged one
# keeps its object and is not compiled again.
function(vistrel_write_if_changed path content)
    set(previous "")
    if(EXISTS ${path})
        file(READ ${path} previous)
    endif()
    if(NOT previous STREQUAL content)
        file(WRITE ${path} "${content}")
    endif()
endfunction()

# vistrel_add_fuzzer(<name> SOURCES fuzz_x.cpp [more.cpp ...] LINKS ... CORPUS <dir>
#                    [DEFINITIONS NAME=value ...] [APART]
#                    [FUZZER_SOURCES ... REPLAY_LINKS ...])
# In a fuzzing build (VISTREL_FUZZ_INSTRUMENT) the target fuzz_<name> is a
# libFuzzer program of its own, which scripts/fuzz.sh runs for a given time;
# FUZZER_SOURCES are compiled into it. Elsewhere every fuzz target joins one
# replay program, `fuzzreplay <name> <corpus>` (see
# vistrel_add_fuzz_replays): each target's entry point gets a name of its own
# there, and the code that FUZZER_SOURCES would compile in comes from the
# libraries of REPLAY_LINKS instead. Either way CTest replays the committed
# seed corpus once as the test fuzz.<name>. The first source holds the entry
# point; DEFINITIONS are macros its code reads. APART compiles the entry on
# its own in the replay program, outside any unity batch: for definitions
# that change what shared headers declare (the second view build's
# namespace).
function(vistrel_add_fuzzer name)
    if(NOT VISTREL_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "APART" "CORPUS" "SOURCES;LINKS;DEFINITIONS;FUZZER_SOURCES;REPLAY_LINKS"
                          ${ARGN})
    get_filename_component(corpus ${A_CORPUS} ABSOLUTE)
    set(exe fuzz_${name})
    if(VISTREL_FUZZ_INSTRUMENT)
        # Instrumented: other flags than any precompiled header.
        add_executable(${exe} ${A_SOURCES} ${A_FUZZER_SOURCES})
        target_link_libraries(${exe} PRIVATE ${A_LINKS})
        # The shared input reader (fuzzinput.h), as the replay program has it.
        target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/src/libs)
        target_compile_definitions(${exe} PRIVATE ${A_DEFINITIONS})
        vistrel_target_defaults(${exe} NO_PRECOMPILED_HEADERS TEST_CODE)
        target_compile_options(${exe} PRIVATE -fsanitize=fuzzer)
        target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
        set(command ${exe})
    else()
        # One program for all: a program per target spent more time in
        # its own link, moc and set-up steps than in its code.
        list(TRANSFORM A_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
        list(POP_FRONT A_SOURCES entry)
        set(wrapper ${CMAKE_BINARY_DIR}/fuzzreplay/fuzz_${name}.cpp)
        set(content "// Generated: the fuzz target ${name} under names of its own.\n")
        string(APPEND content "#define LLVMFuzzerTestOneInput vistrelFuzzTestOneInput_${name}\n")
        string(APPEND content "#define LLVMFuzzerInitialize vistrelFuzzInitialize_${name}\n")
        foreach(definition ${A_DEFINITIONS})
            if(definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)(=(.*))?$")
                string(APPEND content "#define ${CMAKE_MATCH_1} ${CMAKE_MATCH_3}\n")
                list(APPEND undefine ${CMAKE_MATCH_1})
            else()
                message(FATAL_ERROR "fuzz target ${name}: cannot define ${definition}")
            endif()
        endforeach()
        string(APPEND content "#include \"${entry}\"\n")
        foreach(macro LLVMFuzzerTestOneInput LLVMFuzzerInitialize ${undefine})
            string(APPEND content "#undef ${macro}\n")
        endforeach()
        vistrel_write_if_changed(${wrapper} "${content}")
        if(A_APART)
            set_property(GLOBAL APPEND PROPERTY VISTREL_FUZZ_REPLAY_APART ${wrapper})
        endif()
        set_property(GLOBAL APPEND PROPERTY VISTREL_FUZZ_REPLAY_NAMES ${name})
        set_property(GLOBAL APPEND PROPERTY VISTREL_FUZZ_REPLAY_SOURCES ${wrapper} ${A_SOURCES})
        set_property(GLOBAL APPEND PROPERTY VISTREL_FUZZ_REPLAY_LINKS ${A_LINKS} ${A_REPLAY_LINKS})
        set(command fuzzreplay ${name})
    endif()
    add_test(NAME fuzz.${name} COMMAND ${command} -runs=0 ${corpus}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(fuzz.${name} PROPERTIES
        ENVIRONMENT "${VISTREL_TEST_ENVIRONMENT}" TIMEOUT 300 LABELS fuzz)
    set_property(GLOBAL APPEND PROPERTY VISTREL_FUZZERS "${exe}=${corpus}")
endfunction()

# Called once all fuzz targets are declared, outside a fuzzing build: the
# replay program fuzzreplay, whose first argument names the target to run on
# the files and folders that follow (src/libs/testsupport/fuzzreplay.cpp).
function(vistrel_add_fuzz_replays)
    get_property(names GLOBAL PROPERTY VISTREL_FUZZ_REPLAY_NAMES)
    if(NOT names)
        return()
    endif()
    get_property(sources GLOBAL PROPERTY VISTREL_FUZZ_REPLAY_SOURCES)
    get_property(links GLOBAL PROPERTY VISTREL_FUZZ_REPLAY_LINKS)
    get_property(apart GLOBAL PROPERTY VISTREL_FUZZ_REPLAY_APART)
    if(apart)
        set_source_files_properties(${apart} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    list(REMOVE_DUPLICATES sources)
    list(REMOVE_DUPLICATES links)
    set(table "// Generated: the fuzz targets of the replay program.\n")
    string(APPEND table "#include <testsupport/fuzzreplay.h>\n\n")
    foreach(name ${names})
        string(APPEND table "extern \"C\" int vistrelFuzzTestOneInput_${name}(uint8_t const *, size_t);\n")
        string(APPEND table "extern \"C\" __attribute__((weak)) int vistrelFuzzInitialize_${name}(int *, char ***);\n")
    endforeach()
    string(APPEND table "\nFuzzReplay::Target const FuzzReplay::targets[] = {\n")
    foreach(name ${names})
        string(APPEND table "    { \"${name}\", vistrelFuzzTestOneInput_${name}, vistrelFuzzInitialize_${name} },\n")
    endforeach()
    string(APPEND table "    { nullptr, nullptr, nullptr }\n};\n")
    set(registry ${CMAKE_BINARY_DIR}/fuzzreplay/fuzztargets.cpp)
    vistrel_write_if_changed(${registry} "${table}")
    add_executable(fuzzreplay ${CMAKE_SOURCE_DIR}/src/libs/testsupport/fuzzreplay.cpp ${registry}
                   ${sources})
    target_include_directories(fuzzreplay PRIVATE ${CMAKE_SOURCE_DIR}/src/libs)
    target_link_libraries(fuzzreplay PRIVATE ${links})
    vistrel_target_defaults(fuzzreplay TEST_CODE)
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
    # Where the tests are built, each benchmark also runs once at a small
    # size: an interface it calls that changed fails the test command, not
    # the next measurement.
    if(VISTREL_BUILD_TESTS)
        add_test(NAME bench.${name} COMMAND ${exe})
        set_tests_properties(bench.${name} PROPERTIES
            ENVIRONMENT "${VISTREL_TEST_ENVIRONMENT};BENCH_SMOKE=1"
            TIMEOUT 120 LABELS bench)
    endif()
endfunction()
