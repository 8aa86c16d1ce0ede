// What the harnesses check beside the sanitizers: a broken rule stops the run like a
// crash, naming the rule, so the fuzzer keeps the input that broke it.
#pragma once
#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(rule)                                                             \
  do {                                                                                 \
    if (!(rule)) {                                                                     \
      std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #rule);          \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)
