/*
 * Allocates the search's zero-filled int and double vectors and its int matrices, one allocation
 * per row, and releases them with delete[]. A negative size or a failed allocation prints a
 * message and ends the process through outOfMemory, so callers never see a null table.
 */
#include "lineup/LineupTables.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void outOfMemory(const char* what) {
  std::fputs(what, stdout);
  std::fflush(stdout);
  std::exit(1);
}

constexpr const char* kVectorFailure = "Falta memoria para alocar o vetor de ponteiros";
constexpr const char* kRowTableFailure = "Falta memoria para alocar a matriz de ponteiros\n";
constexpr const char* kRowFailure = "Falta memoria para alocar a matriz de ponteiros.\n";

template <typename T>
T* allocateZeroed(int n, const char* failure) {
  if (n < 0) outOfMemory(failure);
  // The nothrow form of new returns null instead of throwing, so a failure reaches the exit below;
  // the trailing () zero-fills each element.
  T* p = new (std::nothrow) T[static_cast<std::size_t>(n)]();
  if (p == nullptr) outOfMemory(failure);
  return p;
}

}  // namespace

int* cria_vetor(int n) {
  return allocateZeroed<int>(n, kVectorFailure);
}

double* cria_vetor_double(int n) {
  return allocateZeroed<double>(n, kVectorFailure);
}

int** cria_matriz(int rows, int cols) {
  int** m = allocateZeroed<int*>(rows, kRowTableFailure);
  for (int i = 0; i < rows; i++) m[i] = allocateZeroed<int>(cols, kRowFailure);
  return m;
}

void libera_vetor(int* v) {
  delete[] v;
}

void libera_vetor_double(double* v) {
  delete[] v;
}

void libera_matriz(int** m, int rows) {
  // A null matrix is allowed; rows must be the count the matrix was created with.
  if (m == nullptr) return;
  for (int i = 0; i < rows; i++) delete[] m[i];
  delete[] m;
}
