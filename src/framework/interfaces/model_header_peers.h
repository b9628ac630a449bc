#pragma once
// What the container header asks of the design's screen and mask information and of its
// vector objects when packages come and go. The screen information header answers
// IScreenInfoPackages, the mask information header IMaskInfoPackages and the vector object
// list IVectorObjPackages (QueryInterface on what IPattern hands out); a part without them
// is left alone.
#include <QString>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/screen_info_types.h"
#include "platform/unknown.h"

struct IBaseColor;
struct IVectorObj;

struct IMaskInfoPackages : IUnknown {
  VEYRA_INTERFACE(IMaskInfoPackages, IUnknown, "{C2A84F17-9E3B-4D62-8A5C-71F0B3D9E248}")
  // -1 when the package has no alpha mask.
  virtual HRESULT GetAlphaMaskNrForPackage(unsigned short u_usPackage, short* u_pshMask) = 0;
  virtual HRESULT GetPackageNrForAlphaMask(unsigned short u_usMask, short* u_pshPackage) = 0;
  virtual HRESULT SetPackageNrForAlphaMask(unsigned short u_usMask, unsigned short u_usPackage) = 0;
};

struct IScreenInfoPackages : IUnknown {
  VEYRA_INTERFACE(IScreenInfoPackages, IUnknown, "{5E0D3B82-47C9-4A1E-9F26-B8A4C1E7D390}")
  virtual HRESULT RemoveScreenFromPackage(unsigned short u_usScreen, unsigned short u_usPackage) = 0;
  virtual HRESULT ReplacePackageNr(unsigned short u_usScreen, unsigned short u_usOldPackage,
                                   unsigned short u_usNewPackage) = 0;
};

// The vector object list as the header renumbers its objects' packages.
struct IVectorObjPackages : IUnknown {
  VEYRA_INTERFACE(IVectorObjPackages, IUnknown, "{3F7A2C19-8B4E-4D61-A0C5-92E7B1D4F836}")
  virtual HRESULT RemoveAllObjectsOfPackage(unsigned short u_usPackagePosition, char u_boRemoveGroup) = 0;
  // The objects using any of the models; the array comes from CoTaskMemAlloc and the two
  // top bits of each entry are flags.
  virtual HRESULT GetIndexesOfModels(unsigned short u_usPackage, unsigned short u_usNrOfModels,
                                     unsigned short* u_pusModels, unsigned int* u_puiCount,
                                     unsigned int** u_ppuiIndexes) = 0;
  virtual HRESULT GetObject(unsigned int u_uiIdx, IVectorObj** u_ppObj) = 0;
};
