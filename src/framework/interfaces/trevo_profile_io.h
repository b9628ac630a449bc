#pragma once
// Reading and writing the system's own ICC printer profiles, which carry the printer's
// 1331 measured samples in their device-to-Lab table.
#include <QString>

#include "platform/unknown.h"

struct IICC;

struct ITREVOProfileIO : IUnknown {
  VEYRA_INTERFACE(ITREVOProfileIO, IUnknown, "{A9D5D2B3-63E3-42F8-9C9C-F23A9FCCFC3B}")

  // pdblValues: 1331 samples of channel 1, 2, 3 (0..255), L, a, b (7986 doubles). With
  // pICC null an existing profile's gamut table is kept.
  virtual HRESULT SaveProfile(const QString& bstrFileName, const double* pdblValues, const QString& bstrDescription,
                              const QString& bstrPrinter, const QString& bstrMedia, IICC* pICC) = 0;
  // Any output may be null and is then not produced. The arrays are task memory
  // (CoTaskMemFree). A profile that is not an own one gives a value count of 0.
  virtual HRESULT LoadProfile(const QString& bstrFileName, int* pintValueCount, double** ppdblValues,
                              int* pintGamutValueCount, double** ppdblGamutValues, int* pintGamutLIndexCount,
                              unsigned int** ppuiGamutLindex, QString* pbstrDescription, QString* pbstrPrinter,
                              QString* pbstrMedia) = 0;
  virtual HRESULT IsTREVOProfile(const QString& bstrFileName, char* pbooYes) = 0;
};

// The same object under its second identity, which also tells the older own profiles (the
// 2002 mark) apart.
struct ITREVOProfileIO2 : IUnknown {
  VEYRA_INTERFACE(ITREVOProfileIO2, IUnknown, "{A6013008-649F-4C3B-8C00-158784CF9A21}")
  virtual HRESULT IsTREVOProfile(const QString& bstrFileName, char* pbooYes) = 0;
  virtual HRESULT IsTREVO2002Profile(const QString& bstrFileName, char* pbooYes) = 0;
};
