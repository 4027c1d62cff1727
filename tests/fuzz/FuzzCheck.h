#pragma once

#include <cstdio>
#include <cstdlib>

// A property that must hold for every input; a broken one stops the run as a finding, with the
// input saved by libFuzzer.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
