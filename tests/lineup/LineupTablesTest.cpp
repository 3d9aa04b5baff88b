/*
 * Checks that the table allocators hand back zero-filled vectors and matrices that their release
 * functions accept, and that a failed allocation ends the process with exit code 1 and a fixed
 * message. Each death test first points standard output at standard error, so the allocator's
 * message can be matched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "lineup/LineupTables.h"

namespace {

// Death tests match the standard error stream; the tables report on the standard output.
void stdoutToStderr() {
  // Flushing first keeps text already buffered for standard output from leaving after the switch.
  std::fflush(stdout);
  dup2(fileno(stderr), fileno(stdout));
}

}  // namespace

TEST(LineupTables, AllocatedTablesStartAtZero) {
  int* v = cria_vetor(10);
  double* d = cria_vetor_double(250);
  int** m = cria_matriz(250, 10);
  for (int i = 0; i < 10; i++) EXPECT_EQ(v[i], 0);
  for (int i = 0; i < 250; i++) EXPECT_EQ(d[i], 0.0);
  for (int r = 0; r < 250; r++)
    for (int c = 0; c < 10; c++) EXPECT_EQ(m[r][c], 0);
  libera_vetor(v);
  libera_vetor_double(d);
  libera_matriz(m, 250);
  // A null matrix must be accepted whatever row count comes with it.
  libera_matriz(nullptr, 3);
}

TEST(LineupTablesDeathTest, FailedAllocationEndsTheProcessWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT((stdoutToStderr(), cria_vetor(-1)), testing::ExitedWithCode(1),
              "^Falta memoria para alocar o vetor de ponteiros$");
  EXPECT_EXIT((stdoutToStderr(), cria_vetor_double(-1)), testing::ExitedWithCode(1),
              "^Falta memoria para alocar o vetor de ponteiros$");
  EXPECT_EXIT((stdoutToStderr(), cria_matriz(-1, 10)), testing::ExitedWithCode(1),
              "^Falta memoria para alocar a matriz de ponteiros\n$");
  // The two matrix failures differ: the column failure's message ends with a period.
  EXPECT_EXIT((stdoutToStderr(), cria_matriz(3, -1)), testing::ExitedWithCode(1),
              "^Falta memoria para alocar a matriz de ponteiros\\.\n$");
}
