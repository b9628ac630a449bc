#pragma once
// The repeater of a design: block access to one model anywhere on the endless plane that
// the repeat tiles, with a zoom per axis, into and out of caller buffers and lines.
#include <cstdint>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pixmap.h"
#include "platform/unknown.h"

struct IPattern;
struct IRawData;

struct IRepeater;

// How an apply paints through its brush. Blend and 2Level read the brush buffer as pixels
// of the model's own size; every other mode as an 8-bit mask (255 = full effect).
enum _EBufferApplyMode : int {
  BufferApplyMode_Blend = 0,
  BufferApplyMode_BlendDensity = 1,
  BufferApplyMode_BlendDensityFlat = 2,
  BufferApplyMode_Darker = 3,
  BufferApplyMode_Lighter = 4,
  BufferApplyMode_2Level = 5,
  BufferApplyMode_Rubber = 6,
  BufferApplyMode_AlphaRubber = 7,
  BufferApplyMode_Smudge = 8,
  BufferApplyMode_Sharpen = 9,
  BufferApplyMode_TransferTone = 10,
  BufferApplyMode_Clone = 11,
  BufferApplyMode_Emboss = 12,
  BufferApplyMode_Sponge = 13,
  BufferApplyMode_Finger = 14,
  BufferApplyMode_RubberInverted = 15,
  BufferApplyMode_EffectDraw = 16,
  BufferApplyMode_BackToSaved = 17,
  BufferApplyMode_ChangeColor = 18,
  BufferApplyMode_None = 19,
};

// Where an apply stands in a stroke: PreUndo saves the block for the modes that need it,
// then First, Middle ... Last, or one Single call. First and Single classify protection;
// Last and Single let a tone move erase its source.
enum _EBufferApplyIteration : int {
  BufferApplyIteration_First = 0,
  BufferApplyIteration_Middle = 1,
  BufferApplyIteration_Last = 2,
  BufferApplyIteration_Single = 3,
  BufferApplyIteration_PreUndo = 4,
};

struct IRepeater : IUnknown {
  VEYRA_INTERFACE(IRepeater, IUnknown, "{55DA7A01-D2B8-11D3-9503-00902788D7C1}")
  // A scaled block of the model into the caller's buffer (8 bits per pixel for a mask).
  virtual HRESULT CopyBlockToBuffer(unsigned short u_usPackage, unsigned int u_uiModelIndex, int u_inFileStartX,
                                    int u_inFileStartY, unsigned char* u_pbyBuffer, int u_inBufferWidth,
                                    int u_inBufferHeight, int u_inBufferStartX, int u_inBufferStartY, int u_inWidth,
                                    int u_inHeight, double u_dbZoomX, double u_dbZoomY, _EBufferMode u_eBufferMode) = 0;
  // The same into bufWidth caller lines; line c takes buffer column c.
  virtual HRESULT CopyBlockToLines(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                                   int u_inFileStartY, ILineData** upBufArray, int u_inBufWidth, int u_inBufHeight,
                                   int u_inBufStartX, int u_inBufStartY, int u_inWidth, int u_inHeight,
                                   char uOptimize_bo, double u_dbZX, double u_dbZY) = 0;
  virtual HRESULT CopyBlockFromBuffer(void* u_pvBufArray, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                      int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                      int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                      _EBufferMode u_eBufferMode, char u_boOptimize) = 0;
  virtual HRESULT ApplyBlockFromBuffer(void* u_pvBufArray, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                       int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                       int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                       _EBufferMode u_eBufferMode, _EBufferApplyMode u_eMode, void* u_pApplyPara,
                                       _EBufferApplyIteration u_eIteration) = 0;
  virtual HRESULT ApplyBlockFromLines(ILineData** u_ppLineArray, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                      int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                      int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                      _EBufferMode u_eBufferMode, _EBufferApplyMode u_eMode, void* u_pApplyPara,
                                      _EBufferApplyIteration u_eIteration) = 0;
  virtual HRESULT CopyBlockFromLines(ILineData** uppLines, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                     int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                     int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                     char u_boOptimize) = 0;
  virtual HRESULT SetBlock(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                           int u_inFileStartY, int u_inWidth, int u_inHeight, unsigned int u_uiColor,
                           char u_boOptimize) = 0;
  virtual HRESULT CopyBlockToBufferSubPixels(unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                             double u_dbFileStartX, double u_dbFileStartY, void* u_pvBufArray,
                                             int u_inBufWidth, int u_inBufHeight, int u_inBufStartX, int u_inBufStartY,
                                             int u_inWidth, int u_inHeight, double u_dbZX, double u_dbZY,
                                             _EBufferMode u_eBufferMode) = 0;
  virtual HRESULT CopyFramedBlockToBuffer(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                                          int u_inFileStartY, void* u_pvBufArray, int u_inBufWidth, int u_inBufHeight,
                                          int u_inBufStartX, int u_inBufStartY, int u_inWidth, int u_inHeight,
                                          double u_dbZX, double u_dbZY, _EBufferMode u_eBufferMode,
                                          unsigned int uiFrameSize, char u_boFlat) = 0;
  // Drops the design pointer and package cache taken for the calling thread.
  virtual HRESULT DeactivateThread(unsigned long u_dwThredID) = 0;
};

// The parameters of an apply, passed by address; the caller keeps the record alive for the
// call. The apply writes `alpha` (255) when a two-shade screen turns a blend into a flat one.
struct _BufferApplyPara {
  int protectionModel = -1;  // temporary 8-bit model of the package holding the stroke's protection states
  unsigned char alpha = 255;
  unsigned int value = 0;  // a density (8 or 12 bits) or a colour (bytes blue, green, red, alpha)
  int param1 = 0;
  int param2 = 0;
  int param3 = 0;
  int param4 = 0;
  const unsigned char* param5 = nullptr;  // Finger's 8-bit mask
  int scaleX = 0;                         // texture scale in units of 1e-7
  int scaleY = 0;
  IPattern* texturePattern = nullptr;
  IRepeater* textureRepeater = nullptr;
  char useQuickMask = 0;
  int quickMaskFirstColumn = 0;  // columns inside the repeat the quick mask can let through
  int quickMaskLastColumn = 0;   // inclusive
  char lastCall = 0;             // the operation's last call: a large scratch buffer is released
};

// Creation record of the repeater (IVeyraCreate::Create), filled by the design document.
struct _RepeaterCreateInfo {
  std::int32_t eDropKind = 0;    // _EDropKind: chooses the repeater's variant for life
  IPattern* pPattern = nullptr;  // the design
  IRawData* pRawData = nullptr;  // the repeat to use; null: the design's own
  char boNoObserver = 0;         // non-zero: do not observe the design
};

constexpr CLSID CLSID_Repeater = GUID::parse("{CFD368B1-D28B-11D3-9503-00902788D7C1}");
