#pragma once
// The repeater of a design: block access to one model anywhere on the endless plane that
// the repeat tiles, with a zoom per axis, into and out of caller buffers and lines.
#include <cstdint>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pixmap.h"
#include "platform/unknown.h"

struct IPattern;
struct IRawData;

// Paint modes and the place of a call in a stroke; their values come with the paint modes.
enum _EBufferApplyMode : int {};
enum _EBufferApplyIteration : int {};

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

// Creation record of the repeater (IVeyraCreate::Create), filled by the design document.
struct _RepeaterCreateInfo {
  std::int32_t eDropKind = 0;    // _EDropKind: chooses the repeater's variant for life
  IPattern* pPattern = nullptr;  // the design
  IRawData* pRawData = nullptr;  // the repeat to use; null: the design's own
  char boNoObserver = 0;         // non-zero: do not observe the design
};

constexpr CLSID CLSID_Repeater = GUID::parse("{CFD368B1-D28B-11D3-9503-00902788D7C1}");
