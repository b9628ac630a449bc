#pragma once
// IAutoCutTag: width, height and drop (repeat offset) of a design's automatic cut, in mm.
#include "platform/unknown.h"

struct IAutoCutTag : IUnknown {
  VEYRA_INTERFACE(IAutoCutTag, IUnknown, "{E042CA8F-CBF9-44A2-A998-D3739A9A6564}")
  virtual HRESULT GetWidthmm(double* u_pdbWidth) = 0;
  virtual HRESULT SetWidthmm(double u_dbWidth) = 0;
  virtual HRESULT GetHeightmm(double* u_pdbHeight) = 0;
  virtual HRESULT SetHeightmm(double u_dbHeight) = 0;
  virtual HRESULT GetDropmm(double* u_pdbDrop) = 0;
  virtual HRESULT SetDropmm(double u_dbDrop) = 0;
};

constexpr CLSID CLSID_AutoCutTag = GUID::parse("{EB5E82AC-57AE-4954-AF5B-C511FA5E5E8A}");
