#pragma once

// Included by the entry file of a fuzz target whose allocations are made
// below libraries built without frame pointers (Qt, the C library,
// OpenSSL). The sanitizer keeps each different stack an allocation or a
// release was made from; below such a library the frames past the caller
// are whatever the stack held, new at nearly every input, so that this
// record grew the process by megabytes a minute while no allocation stayed
// live. Here only the allocating call and its caller, which are found
// right, are kept; replayed, an input found shows its whole stacks.
//
// In the libFuzzer program only: the replay program, which runs every
// target in one process, gives the entry points names of their own and
// keeps the sanitizer's defaults.
#ifndef LLVMFuzzerTestOneInput
extern "C" char const *__asan_default_options()
{
    return "malloc_context_size=2";
}
#endif
