// Stand-in for libFuzzer's main outside a fuzzing build, one program for
// every fuzz target:  fuzzreplay <target> [options] <file or folder>...
// runs the target's entry point once on every file named on the command line
// or found in a named folder, so the seed corpus is still replayed. Options
// (libFuzzer's, such as -runs=0) are ignored.

#include "fuzzreplay.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

void replayFile(FuzzReplay::Target const &target, std::filesystem::path const &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target.testOneInput(reinterpret_cast<uint8_t const *>(bytes.data()), bytes.size());
}

FuzzReplay::Target const *findTarget(char const *name)
{
    for (FuzzReplay::Target const *target = FuzzReplay::targets; target->name; ++target) {
        if (std::strcmp(target->name, name) == 0)
            return target;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    FuzzReplay::Target const *target = argc > 1 ? findTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\ntargets:",
                     argc > 0 ? argv[0] : "fuzzreplay");
        for (FuzzReplay::Target const *known = FuzzReplay::targets; known->name; ++known)
            std::fprintf(stderr, " %s", known->name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The target sees the command line without its own name, as from
    // libFuzzer.
    int targetArgc = argc - 1;
    std::vector<char *> targetArgv(argv + 1, argv + argc + 1);
    targetArgv[0] = argv[0];
    char **targetArgvData = targetArgv.data();
    if (target->initialize)
        target->initialize(&targetArgc, &targetArgvData);
    int runs = 0;
    for (int i = 2; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (auto const &entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    replayFile(*target, entry.path());
                    ++runs;
                }
            }
        } else {
            replayFile(*target, path);
            ++runs;
        }
    }
    std::printf("Replayed %d inputs of %s\n", runs, target->name);
    return 0;
}
