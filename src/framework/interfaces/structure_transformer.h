#pragma once
// The structure transformer: a square grey tile as a Laplacian pyramid (5-tap kernel of
// parameter a, integer arithmetic), whose bands are attenuated or cross-faded with the
// tiles beside it along an edge, then rebuilt. Made with IVeyraCreate and a record whose
// first 32-bit value is the pixel type (2 or 4). Buffers hold (side + 2 * 2^levels)^2 ints.
#include "platform/unknown.h"

struct IStructureTransformer : IUnknown {
  VEYRA_INTERFACE(IStructureTransformer, IUnknown, "{0A7A0DE9-85D8-4140-A473-087821DE129F}")
  virtual HRESULT DoTransform(int* u_piBuffer, int* u_piJoiningBuffer, int u_inTileSize, double u_dbA, int iLayerSize,
                              char* u_boIsLayerAdded, int u_inFilterValue, int u_inTransformMode, int u_inBlendPos,
                              int u_inUpBotomLeftRight, int u_inBlendSize, char u_boCreatingDst,
                              int* u_piJoiningBuffer2, int u_inUpBottomLeftRight2) = 0;
  virtual HRESULT PreTransform(int u_inTileSize) = 0;
  virtual HRESULT PostTransform() = 0;
};

constexpr CLSID CLSID_StructureTransformer = GUID::parse("{C002BD16-F269-4983-9068-4A26B184D615}");
