// One progress line per finished direct-pass sample, for quiet trainer runs.

#include "lab/directpass/ProgressoPasseDireto.h"

#include <cstdio>
#include <iostream>

#include "lab/IExperiment.h"
#include "lab/LabDiagnostics.h"

void ProgressoPasseDireto::registrar(bool bCorreto, double dModelo) {
  ++mFinalizadas;
  if (bCorreto) ++mCorretas;
  if (!isLabDiagnosticsQuiet()) return;  // the per-cycle commentary already tells it all
  const int iTotal = mExperimento != nullptr ? mExperimento->getNrSamples() : 0;
  std::cout << formatarProgressoPasse(mLetra, mFinalizadas, iTotal,
                                      static_cast<double>(mCorretas) / mFinalizadas, dModelo)
            << std::endl;
}

std::string formatarProgressoPasse(char letra, int iAmostra, int iTotal, double dAcertos,
                                   double dModelo) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%c %d/%d correct %.2f model %.2f", letra, iAmostra, iTotal,
                dAcertos, dModelo);
  return buf;
}
