#pragma once
// The 8-ink printer: its measured patches (Lab and eight ink amounts each), whether a
// colour can be printed, and an ICC profile whose gamut table describes it.
#include <QString>

#include "platform/unknown.h"

struct IOxbrinProfileIO : IUnknown {
  VEYRA_INTERFACE(IOxbrinProfileIO, IUnknown, "{51CC648E-9423-4892-827B-4DE58B61E88C}")

  // Reads the measurement file unless the set came from a file of exactly this name.
  // pintValueCount, when given, receives the number of patches.
  virtual HRESULT LoadProfile(const QString& bstrFileName, int* pintValueCount) = 0;
  // Writes an ICC version 2 printer profile whose gamut table asks IsOutOfGamut.
  virtual HRESULT SaveProfile(const QString& bstrFileName, const QString& bstrDescription, const QString& bstrPrinter,
                              const QString& bstrMedia) = 0;
  // A patch's Lab and its inks K, C, M, Y, S, T, U, V; every output may be null.
  virtual HRESULT GetLabSample(int intNr, double* pdblL, double* pdbla, double* pdblb, unsigned char* pucK,
                               unsigned char* pucC, unsigned char* pucM, unsigned char* pucY, unsigned char* pucS,
                               unsigned char* pucT, unsigned char* pucU, unsigned char* pucV) = 0;
  // dblLab: three values; *pbooYesNo is true when the printer cannot reach the colour.
  virtual HRESULT IsOutOfGamut(double* dblLab, char* pbooYesNo) = 0;
};
