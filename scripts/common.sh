# Shared by the build scripts: where the source is, where builds go, and the
# configure step for one build mode: release (the programs, scripts/run.sh),
# release-test (the same compiler and optimisation with the tests), test
# (clang with AddressSanitizer and UndefinedBehaviorSanitizer), tsan (clang
# with ThreadSanitizer) or fuzz.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VISTREL_BUILD_ROOT:-$(dirname "$ROOT")/$(basename "$ROOT")-build}
JOBS=${VISTREL_JOBS:-$(nproc)}

# Cache hits across clones in different folders.
export CCACHE_BASEDIR=$(dirname "$ROOT")
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# ccache's default direct mode, with the preprocessor behind it: its depend
# mode (hashing the compiler's own dependency list) handed back an object of
# a unity source compiled before one of the files it includes had changed.

configure() {
    local mode=$1; shift
    local dir="$BUILD_ROOT/$mode"
    mkdir -p "$BUILD_ROOT"
    local args=(-S "$ROOT" -B "$dir" -Wno-dev)
    command -v ninja >/dev/null && args+=(-G Ninja)
    command -v ccache >/dev/null && args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    # Every configuration compiles with clang where it is installed (the
    # set-up installs it): the release programs too, and so the release
    # tests. Optimising took GCC half as long again as clang (the measuring
    # plug-in's batch at -O2: 64 processor-seconds against 40); the code is
    # checked by the same tests either way.
    if command -v clang++ >/dev/null; then
        args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    fi
    case "$mode" in
        release)
            args+=(-DCMAKE_BUILD_TYPE=Release -DVISTREL_BUILD_TESTS=OFF) ;;
        release-test)
            # The compiler and optimisation of the release programs.
            # The benchmarks too: the tests run each once at a small size.
            args+=(-DCMAKE_BUILD_TYPE=Release -DVISTREL_BUILD_TESTS=ON
                   -DVISTREL_BUILD_BENCHMARKS=ON) ;;
        test)
            # Unoptimised: with the sanitizers' checks, optimising the
            # product's batches took most of this tree's build (the
            # measuring plug-in's batch 159 processor-seconds, 59 without),
            # and the tests took the same time either way (their time goes
            # in Qt and the sanitizers' allocator, not in the product's code).
            args+=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" -DVISTREL_SANITIZE=ON
                   -DVISTREL_BUILD_BENCHMARKS=OFF) ;;
        tsan)
            # Full debug information: inlined frames then carry their
            # qualified names, which the suppressions match.
            args+=(-DCMAKE_BUILD_TYPE=Debug
                   "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DVISTREL_SANITIZE_THREAD=ON
                   -DVISTREL_BUILD_BENCHMARKS=OFF) ;;
        fuzz)
            args+=(-DCMAKE_BUILD_TYPE=Debug
                   "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DVISTREL_SANITIZE=ON -DVISTREL_FUZZ_INSTRUMENT=ON
                   -DVISTREL_BUILD_BENCHMARKS=OFF) ;;
    esac
    # A cache from another generator or compiler cannot be reused: start afresh.
    if ! cmake "${args[@]}" "$@" >"$BUILD_ROOT/$mode.configure.log" 2>&1; then
        rm -rf "$dir"
        cmake "${args[@]}" "$@" >"$BUILD_ROOT/$mode.configure.log" 2>&1 \
            || { cat "$BUILD_ROOT/$mode.configure.log" >&2; return 1; }
    fi
    echo "$dir"
}
