#pragma once
// The area filler: the connected area around a seed pixel whose pixels match the seed, inside
// the repeat (through its borders, with the drop), marked with 255 into an 8-bit model or a
// mask file of one byte a repeat pixel. Creation record: {_EPixmapType of the source}.
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/interfaces/pattern.h"
#include "platform/unknown.h"

enum _EFillResult : int {
  FillResult_Success = 0,
  FillResult_Error = 1,
  FillResult_Aborted = 2,  // the cancel request came during the fill
};

struct IFillerOperations : IUnknown {
  VEYRA_INTERFACE(IFillerOperations, IUnknown, "{9A4C2E71-3B58-4D0F-8E96-5F1B7D20C3A8}")
  // The full pattern, then the fill bounds of the two corners.
  virtual HRESULT InitFillInDefinedPatternZone(IPattern* u_pPattern, ICoordPair* u_pLowerLeft,
                                               ICoordPair* u_pUpperRight) = 0;
  // The repeat of the design; with the edit flag a shape package's shape, without drop.
  virtual HRESULT InitFillInFullPattern(IPattern* u_pPattern, char u_boEditFiller) = 0;
  virtual HRESULT SetFillSize(ICoordPair* u_LowerLeft, ICoordPair* u_UpperRight) = 0;
  // The colour instance's tolerance in per cent of the largest RGB distance.
  virtual HRESULT SetTolerance(long u_loValue) = 0;
  // Marks the area of the source model into the 8-bit destination model; the corners get
  // the marked area's rectangle. S_OK whenever no error leaves it: the outcome is GetResult.
  virtual HRESULT Fill(ICoordPair* u_Center, IImageModel* u_pSrcModel, IImageModel* u_pDstModel,
                       unsigned short u_usModelNr, unsigned short u_usPackageNr, long u_boContour,
                       ICoordPair* u_pBottomLeft, ICoordPair* u_pTopRight) = 0;
  // The colour instance's magic selection: the rendered design's area into the mask file.
  virtual HRESULT FillWithRendererInMMF(ICoordPair* u_Center, IBlockRenderer* u_pSrcRenderer,
                                        IMemMappedFile* u_pDstMappedFile, ICoordPair* u_pBottomLeft,
                                        ICoordPair* u_pTopRight) = 0;
  virtual HRESULT GetResult(_EFillResult* u_peFillResult) = 0;
};

constexpr CLSID CLSID_FillerOperations = GUID::parse("{9A4C2E72-3B58-4D0F-8E96-5F1B7D20C3A8}");
