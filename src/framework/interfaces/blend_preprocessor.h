#pragma once
// What a preview installs in a view's pipeline to change one screen's pixel values before they
// are blended (a value table tried on a screen): it maps blocks in place.
#include "platform/unknown.h"

struct IBlendPreprocessor : IUnknown {
  VEYRA_INTERFACE(IBlendPreprocessor, IUnknown, "{AA9ED77A-E91F-469F-A713-B9B1560D5871}")
  // iSizeY rows of iSizeX pixels of iBytesPerPixels bytes, rows iBufferWidth pixels apart. The
  // quick mask, when given, holds one byte per pixel in rows iQuickMaskBufferWidth bytes apart;
  // the block's first pixel is its byte at column offsetX of row offsetY. E_FAIL without a table.
  virtual HRESULT Do(void* iBuffer, int iBufferWidth, int iSizeX, int iSizeY, int iBytesPerPixels,
                     unsigned char* iQuickMaskBuffer, int iQuickMaskBufferWidth, int u_inQuickMaskOffsetX,
                     int u_inQuickMaskOffsetY) = 0;
  // As Do, weighted also by an alpha mask of one byte per pixel laid out like the buffer.
  virtual HRESULT DoEx(unsigned char* iAlphaMaskBuffer, void* iBuffer, int iBufferWidth, int iSizeX, int iSizeY,
                       int iBytesPerPixels, unsigned char* iQuickMaskBuffer, int iQuickMaskBufferWidth,
                       int u_inQuickMaskOffsetX, int u_inQuickMaskOffsetY) = 0;
};
