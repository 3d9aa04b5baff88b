#pragma once

#include <cstdio>
#include <cstdlib>

// The laboratory's programming errors (adding a null experiment, reading an empty registry,
// running an empty manager or an experiment without samples, a failed tag self-test) stop the
// program in every build, also where the standard assertions are compiled out: a series that
// went on past one of them would write results that mean nothing.
#define LAB_REQUIRE(cond, where)                                                        \
  do {                                                                                  \
    if (!(cond)) {                                                                      \
      std::fprintf(stderr, "(%s) programming error: %s does not hold\n", where, #cond); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)
