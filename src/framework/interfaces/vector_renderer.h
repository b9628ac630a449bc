#pragma once
// The vector-editing stage of the rendering pipeline: every vector object of a design draws
// itself into a tile, in list order, clipped by its clipping groups.
#include <QPainterPath>

#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/overlay_calc.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/renderer.h"
#include "framework/observer_events.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IBaseColor;
struct IPattern;
struct IVectorObjList;

struct IVectorRenderer : IUnknown {
  VEYRA_INTERFACE(IVectorRenderer, IUnknown, "{7B16A2C8-8D59-11D3-94D4-00902788D7C1}")
  virtual HRESULT SetVectorMultiplyDisplayMode(char u_boMode) = 0;
  // 65535 keeps the additional list off; any other value draws it after the design's list.
  virtual HRESULT SetAdditionalVectorObjList(unsigned short u_usAfterTopLevelGroup,
                                             IVectorObjList* u_pVectorObjList) = 0;
};

// Handed to every vector object with each Render; valid only during that call. The arrays
// have one element per overlay entry; 0xFFFF (0 for the flags) where not filled.
struct _VectorRenderData {
  int eColorSpace;  // _ERenderingColorSpace
  char boMultiply;
  char reserved[3];
  unsigned short* pusModelNrs;
  unsigned short* pusPackageNrs;
  unsigned char* pbo2LevelFlags;
};

// The drawing side of a vector object. A region is a QPainterPath: its filled area.
struct IVectorObjRendering : IUnknown {
  VEYRA_INTERFACE(IVectorObjRendering, IUnknown, "{9A4D2B76-1C58-4E3F-B0A9-7E61F2C4D835}")
  // Adds the object's outline, in design pixels, to the region.
  virtual HRESULT PutGraphicsPathIntoRegion(QPainterPath* u_pRegion) = 0;
  // The region clips the object's following Render; null clips nothing.
  virtual HRESULT SetClippingRegion(const QPainterPath* u_pRegion) = 0;
  virtual HRESULT Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                         int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth,
                         int ViewHeight, int FileStartX, int FileStartY, int FileWidth, int FileHeight,
                         unsigned int FileDrop, _EDropKind u_eDropKind, double ZoomX, double ZoomY, int DibNr,
                         void* pvData) = 0;
};

constexpr CLSID CLSID_VectorRenderer = GUID::parse("{43BFFCCE-FC04-11D4-AC4A-00902788CDDD}");
