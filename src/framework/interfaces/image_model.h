#pragma once
// One pixel plane of a package (screen, mask, picture...): lines lent to callers on any
// thread. Every line read is given back once, written (changed) or discarded, with the
// same first line and count.
#include <cstdint>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pixmap.h"
#include "platform/unknown.h"

enum _EModelType : int {
  ModelType_Screen = 0,
  ModelType_Mask = 1,
  ModelType_Picture = 2,
  ModelType_AlphaMask = 3,
  ModelType_TmpScreen = 4,
  ModelType_TmpMask = 5,
  ModelType_TmpPicture = 6,
  ModelType_TmpAlphaMask = 7,
  ModelType_EditProtectionMask = 8,
  ModelType_QuickMask = 9,
  ModelType_ToDelete = 10,
  ModelType_PictureForChangeColor = 11,
};

enum _ELoadModelMode : int {
  LoadModelMode_NoLoad = 0,
  LoadModelMode_MatchToMemory = 1,
  LoadModelMode_Full = 2,
  LoadModelMode_Min = 3,
  LoadModelMode_NotLess = 4,
};

enum _ECompressMode : int {
  CompressMode_Default = 0,
  CompressMode_Compressed = 1,
  CompressMode_Expanded = 2,
};

enum _EdoFlag : int {
  doFlag_None = 0,
  doFlag_Undo = 1,
  doFlag_Redo = 2,
};

enum _EHalftoneMode : int {
  HalftoneMode_None = 0,
  HalftoneMode_2 = 2,
  HalftoneMode_256 = 256,
  HalftoneMode_4096 = 4096,
};

// The properties of one model, as its container keeps them.
struct _ModelProperties {
  unsigned short usModelPosition = 0xFFFF;
  unsigned short usPixmapType = 0;
  unsigned short usModelType = 0;
  std::uint64_t ui64ModelSize = 0;
  unsigned short usOpacity = 0;
  unsigned char boTemporary = 0;
  unsigned char boLoaded = 1;
  unsigned char boNonDeleted = 1;
  unsigned char boVirtual = 0;
};

struct IImageModel : IUnknown {
  VEYRA_INTERFACE(IImageModel, IUnknown, "{F6DDD153-0DA0-42F5-9CF8-C3B98E8E9DEA}")
  // Lines are numbered along x; any number is wrapped into the model.
  virtual HRESULT ReadLines(int u_inStartX, int u_inWidth, ILineData** u_ppLines) = 0;
  virtual HRESULT ReadLinesFromSecondaryPackages(int u_inStartX, int u_inWidth, ILineData** u_ppLines) = 0;
  virtual HRESULT WriteLines(int u_inStartX, int u_inWidth) = 0;
  virtual HRESULT WriteLinesIntoSecondaryPackages(int u_inStartX, int u_inWidth) = 0;
  virtual HRESULT DiscardLines(int u_inStartX, int u_inWidth) = 0;
  virtual HRESULT DiscardLinesFromSecondaryPackages(int u_inStartX, int u_inWidth) = 0;
  virtual HRESULT GetBlockSizeForLine(int u_inLine, int* u_pinFirstLine, int* u_pinBlockLength) = 0;
  virtual HRESULT GetBytesPerPixel(int* u_pinBytes) = 0;
  virtual HRESULT GetModelOpacity(unsigned short* u_pusOpacity) = 0;
  virtual HRESULT SetModelOpacity(unsigned short u_usOpacity) = 0;
  virtual HRESULT SetModelColor(unsigned int u_uiColor) = 0;
  virtual HRESULT GetModelColor(unsigned int* u_puiColor) = 0;
  virtual HRESULT GetColorFromPosition(int u_inX, int u_inY, unsigned int* u_puiColor) = 0;
  virtual HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) = 0;
  virtual HRESULT GetModelType(_EModelType* u_peModelType) = 0;
  virtual HRESULT IsTemporary(char* u_pboTemporary) = 0;
  // The line as last saved in the design file; u_pvBuffer must hold the line's saved
  // length (or the line length with u_boForceUncompress) in pixels.
  virtual HRESULT ReadLineBuffer(unsigned int u_uiLine, void* u_pvBuffer, unsigned int* u_puiLength,
                                 char u_boForceUncompress) = 0;
  virtual HRESULT GetLineLengths(unsigned int u_uiStartLine, unsigned int u_uiCount, unsigned int* u_puiLengths,
                                 char u_boForceUncompress) = 0;
  virtual HRESULT GetLineNrFromSecondaryPackage(int u_inLine, int* u_pinLine) = 0;
  // A new line of the caller's holding the state of the last full save.
  virtual HRESULT ReadSavedLines(int u_inStartX, int u_inWidth, ILineData** u_ppLine) = 0;
  virtual HRESULT IsModelLoaded(char* u_pboLoaded) = 0;
  virtual HRESULT GetVirtualProperty(char* u_pboVirtual) = 0;
  virtual HRESULT SetVirtualProperty(char u_boVirtual) = 0;
  virtual HRESULT SetCompressedProperty() = 0;
  virtual HRESULT SetDecompressedProperty() = 0;
};

// What the container and the memory budget ask of a model besides its lines. The caller
// holds the design lock for SaveModel, LoadModel and CreateBitmapForModel.
struct IImageModelExt : IImageModel {
  VEYRA_INTERFACE(IImageModelExt, IImageModel, "{9CC83E79-2AF1-47A2-905A-D210F5A46732}")
  virtual void SaveModel() = 0;
  virtual void LoadModel() = 0;
  virtual void ReallocMemLineData(unsigned int u_uiWidth, char u_boForceVirtual) = 0;
  virtual char IsModelLocked() = 0;
  virtual void CreateBitmapForModel() = 0;
};
