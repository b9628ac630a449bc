#pragma once
// ITexMapScene: the scene of the texture-mapping plug-in, an object embedded in a design
// (class id CLSID_TexMapScene) that renders the design mapped onto a scene. Its first list
// names what is rendered, its second the views, each with an aspect ratio. The plug-in lies
// outside this system; a print object only calls it. ITexMapProgress is the caller's face
// that hears the percentage while the scene renders.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

struct ITexMapProgress : IUnknown {
  VEYRA_INTERFACE(ITexMapProgress, IUnknown, "{EB9958D0-1EB2-42B2-8057-615481D6583B}")
  // The second value carries nothing.
  virtual HRESULT Progress(int u_inPercent, int u_inReserved) = 0;
};

struct ITexMapScene : IUnknown {
  VEYRA_INTERFACE(ITexMapScene, IUnknown, "{1FF91175-5A80-4F8B-8A56-EDF29DE4F9F7}")
  virtual HRESULT GetFirstCount(unsigned int* u_puiCount) = 0;
  virtual HRESULT GetFirstName(unsigned int u_uiIndex, QString* u_pbstrName) = 0;
  virtual HRESULT GetSecondCount(unsigned int* u_puiCount) = 0;
  virtual HRESULT GetSecondName(unsigned int u_uiIndex, QString* u_pbstrName) = 0;
  // Width / height of the second-list entry of that name.
  virtual HRESULT GetAspectRatio(const QString& u_bstrSecond, double* u_pdbRatio) = 0;
  // Renders into 32-bit pixels (0x00RRGGBB, top row first) of bufferWidth x bufferHeight; the
  // print object passes
  // (pixels, w, h, w, h, 0, 0, w, h, 0, 100, its progress face).
  virtual HRESULT Render(const QString& u_bstrFirst, const QString& u_bstrSecond, void* u_pvPixels, int u_inBufferWidth,
                         int u_inBufferHeight, int u_inWidth, int u_inHeight, int u_inX, int u_inY, int u_inCX,
                         int u_inCY, int u_inFrom, int u_inTo, ITexMapProgress* u_pProgress) = 0;
};

inline constexpr CLSID CLSID_TexMapScene = GUID::parse("{48CB2312-1BD0-4342-AE22-9EF1D04AEFDE}");
