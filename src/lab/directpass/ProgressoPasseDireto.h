#pragma once

#include <string>

class IExperiment;

// The progress of one direct-pass experiment, shared by its prototype and every sample copied
// from it. Each finished sample registers its outcome; while the laboratory's diagnostics are
// silenced, one line per finished sample goes to the standard output instead of the per-cycle
// commentary:
//
//   E 37/1000 correct 0.62 model 0.71
//
// the experiment's letter, the finished sample's number out of the experiment's current total,
// the share of correct passes so far and the model's chance, both with two decimals.
class ProgressoPasseDireto {
 public:
  // `experimento` gives the total (it may change after the series is built); it must outlive
  // every sample that shares this record, as the experiment that holds them does.
  ProgressoPasseDireto(char letra, const IExperiment* experimento)
      : mLetra(letra), mExperimento(experimento) {}

  void registrar(bool bCorreto, double dModelo);

  int getFinalizadas() const { return mFinalizadas; }
  int getCorretas() const { return mCorretas; }

 private:
  char mLetra;
  const IExperiment* mExperimento;
  int mFinalizadas = 0;
  int mCorretas = 0;
};

// The progress line without its line end.
std::string formatarProgressoPasse(char letra, int iAmostra, int iTotal, double dAcertos,
                                   double dModelo);
