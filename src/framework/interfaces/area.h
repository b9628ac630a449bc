/*
 * Gives callers line-wise and whole-buffer access to an area's pixels, and copies, scales or swaps
 * them between areas. Since lines run along the height, a line index picks a column, while a
 * horizontal line takes one pixel from each line.
 */
#pragma once
// A two-dimensional block of expanded pixels: width lines of height pixels each, line
// after line in one buffer.
#include <cstdint>

#include "framework/interfaces/pixmap.h"
#include "platform/unknown.h"

struct IArea : IUnknown {
  VEYRA_INTERFACE(IArea, IUnknown, "{AEE62440-A4D0-11D4-82B2-00508B03223A}")
  virtual HRESULT Init(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiColor) = 0;
  // Pairs with ReleaseLine for the same index, as GetRawBufferPointer pairs with ReleaseRawBuffer.
  virtual HRESULT GetLine(unsigned int u_uiIndex, void** u_pvLine) = 0;
  virtual HRESULT ReleaseLine(unsigned int u_uiIndex) = 0;
  // Neighbours in a horizontal line lie a whole line apart in the area, so the caller's buffer
  // needs room for width pixels, not height.
  virtual HRESULT CopyHorizontalLine(unsigned int u_uiIndex, void* u_pvLine) = 0;
  virtual HRESULT PasteHorizontalLine(unsigned int u_uiIndex, void* u_pvLine) = 0;
  virtual HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) = 0;
  virtual HRESULT GetWidthPixel(unsigned int* u_puiWidth) = 0;
  virtual HRESULT GetHeightPixel(unsigned int* u_puiHeight) = 0;
  virtual HRESULT GetRawBufferPointer(void** ppvBuffer) = 0;
  virtual HRESULT ReleaseRawBuffer() = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT CopyAreaToArea(IArea* u_pDstArea) = 0;
  virtual HRESULT ScaleToBuffer(void* u_pvBuffer, unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight,
                                unsigned int u_uiBufferStartX, unsigned int u_uiBufferStartY,
                                unsigned int u_uiScaledWidth, unsigned int u_uiScaledHeight,
                                _EBufferMode u_eBufferMode) = 0;
  virtual HRESULT Swap(IArea* u_pArea) = 0;
};

constexpr CLSID CLSID_Area = GUID::parse("{AEE62441-A4D0-11D4-82B2-00508B03223A}");

// Create record of the area's IVeyraCreate::Create.
struct _AreaCreateInfo {
  std::uint32_t uiWidth;   // number of lines
  std::uint32_t uiHeight;  // pixels per line
  // With 100 lines of 50 pixels at 4 bytes, one line takes 200 bytes and the pixels 20000.
  std::uint32_t uiBytesPerPixel;
};
