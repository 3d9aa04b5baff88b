#pragma once

// Allocation and release of the line-up search's tables. The search cannot go on without
// its tables: when an allocation fails (or asks for a negative size) the process prints
// what could not be allocated on the standard output and ends with exit status 1.
int* cria_vetor(int n);
double* cria_vetor_double(int n);
// A matrix of `rows` separately allocated rows of `cols` ints, all zero.
int** cria_matriz(int rows, int cols);

void libera_vetor(int* v);
void libera_vetor_double(double* v);
void libera_matriz(int** m, int rows);
