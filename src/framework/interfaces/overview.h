#pragma once
// IOverview: the square thumbnail a design carries in its file (32-bit pixels of the
// render pipeline's RGB layout, row by row from the design's bottom line up, as the design
// numbers its lines; the design's part lies in the square's first rows and columns).
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/unknown.h"

struct IPattern;

struct IOverview : IUnknown {
  VEYRA_INTERFACE(IOverview, IUnknown, "{141524D7-D57D-11D3-8235-00508B03223A}")
  virtual HRESULT IsValid(char* u_pboValid) = 0;
  virtual HRESULT GetSize(unsigned int* u_puiSize) = 0;
  // A thumbnail of size x size pixels in the button-face colour, not valid.
  virtual HRESULT SetSizeAndClear(unsigned int u_uiSize) = 0;
  // Takes over a thumbnail of the older generation: bytes 0 and 2 exchanged, byte 3 cleared.
  virtual HRESULT SetTessarowOverview() = 0;
  // A task-allocator copy of the pixels; the count is the number of pixels.
  virtual HRESULT GetOverviewTRC(unsigned int* u_puiCount, unsigned int** u_ppuiPixels) = 0;
  // Renders the thumbnail from the design's models and marks it valid.
  virtual HRESULT SetOverviewTRC(IPattern* u_pPattern) = 0;
  // A bottom-up copy of edge x edge pixels (0x00RRGGBB from bytes 0, 1, 2), nearest neighbour.
  virtual HRESULT GetScaledRGBOverview(unsigned int u_uiEdge, unsigned int** u_ppuiPixels) = 0;
  // A task-allocator thumbnail of edge x edge pixels of one colorway; the stored one stays.
  virtual HRESULT GetColorwayOverview(IPattern* u_pPattern, unsigned short u_usColorway, unsigned int u_uiEdge,
                                      unsigned int** u_ppuiPixels) = 0;
  // 150 x 150 pixels (90000 bytes) into a thumbnail of size 150.
  virtual HRESULT SetTessarowG08Overview(unsigned char* u_pbySource) = 0;
  // A task-allocator thumbnail of the given models with the given use; the stored one stays.
  virtual HRESULT CreateOverviewTRC(IPattern* u_pPattern, _ModelPosition* u_pModels, unsigned short u_usNrOfModels,
                                    unsigned short u_usColorway, _ERenderUse u_eRenderUse, unsigned int u_uiEdge,
                                    unsigned int** u_ppuiPixels) = 0;
  // As SetOverviewTRC, without the vector objects: the thumbnail of the 3.00 form.
  virtual HRESULT SetOverviewTRC_3_00(IPattern* u_pPattern) = 0;
};

constexpr CLSID CLSID_Overview = GUID::parse("{141524D8-D57D-11D3-8235-00508B03223A}");
