#pragma once
// IBaseColor: one colour of a design (CIE XYZ on the 0..100 scale), optionally tied to an
// entry of a colour book, with its pigment property.
#include <QString>

#include "platform/unknown.h"

enum _EBaseColorProperties : int {
  BCP_None = 0,
  BCP_PigmentWhiteMinus4 = 1,
  BCP_PigmentWhiteMinus3 = 2,
  BCP_PigmentWhiteMinus2 = 3,
  BCP_PigmentWhiteMinus1 = 4,
  BCP_PigmentWhite150gPerKg = 5,
  BCP_PigmentWhitePlus1 = 6,
  BCP_PigmentWhitePlus2 = 7,
  BCP_PigmentWhitePlus3 = 8,
  BCP_PigmentWhitePlus4 = 9,
  BCP_Opaque = 100,
};

// A colour-book entry: a null name means none.
struct _ColorKey {
  QString bstrName;
  QString bstrBook;
};

struct IBaseColor : IUnknown {
  VEYRA_INTERFACE(IBaseColor, IUnknown, "{5CB87A04-CF1C-11D3-AB9C-00902788CDDD}")
  virtual HRESULT GetXYZ(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetHSV(float* u_pflH, float* u_pflS, float* u_pflV) = 0;
  virtual HRESULT SetHSV(float u_flH, float u_flS, float u_flV) = 0;
  virtual HRESULT SetXYZ(float u_flX, float u_flY, float u_flZ) = 0;
  // Property, colour key and XYZ; neither the flags nor the spectrum.
  virtual HRESULT CopyFrom(IBaseColor* u_pOther) = 0;
  virtual HRESULT SetProperty(_EBaseColorProperties u_eProperty) = 0;
  virtual HRESULT GetProperty(_EBaseColorProperties* u_peProperty) = 0;
  virtual HRESULT SetColorKey(_ColorKey u_Key) = 0;
  virtual HRESULT GetColorKey(_ColorKey* u_pKey) = 0;
  // Red in bits 0..7, green 8..15, blue 16..23.
  virtual HRESULT SetRGBColor(unsigned int u_uiRGB) = 0;
  // A 32-bit blue-green-red-alpha pixel: blue in bits 0..7, red in 16..23.
  virtual HRESULT SetTrcColor(unsigned int u_uiPixel) = 0;
  virtual HRESULT GetRGBColor(unsigned int* u_puiRGB) = 0;
  virtual HRESULT GetTrcColor(unsigned int* u_puiPixel) = 0;
  // Set before a load to have the colour-book entry checked.
  virtual HRESULT SetOpenFlag(char u_boOpen) = 0;
  // Set by such a load when the book no longer holds the colour unchanged.
  virtual HRESULT GetDeletedColorFlag(char* u_pboDeleted) = 0;
};

constexpr CLSID CLSID_BaseColor = GUID::parse("{5CB87A05-CF1C-11D3-AB9C-00902788CDDD}");
