#pragma once
// The bitmap element of the list rows: a tile with a small overview picture or a short text,
// the item's name below it, a sunken frame and a focus frame while selected. Hosts create it by
// class id and hear it through the control's events (CBitmapCtl), each carrying its number.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_BitmapCtl = GUID::parse("{6BF395CF-C682-4965-BAAD-9C1CDA538972}");

struct IBitmapCtl : IUnknown {
  VEYRA_INTERFACE(IBitmapCtl, IUnknown, "{53B1D104-A676-467E-AEC3-6845EF402BF6}")
  virtual HRESULT get_BitmapName(QString* u_pBitmapName) = 0;
  // Redraws; E_FAIL (5051) once after a failed drawing.
  virtual HRESULT put_BitmapName(const QString& u_name) = 0;
  virtual HRESULT get_BitmapNr(unsigned short* u_pushBitmapNr) = 0;
  virtual HRESULT put_BitmapNr(unsigned short u_nr) = 0;
  virtual HRESULT get_Focus(long* u_pbFocus) = 0;
  virtual HRESULT put_Focus(long u_b) = 0;
  virtual HRESULT put_EnableFocus(long u_b) = 0;
  virtual HRESULT LockControl(long u_bLock) = 0;
};

struct ICustomBitmapCtl : IUnknown {
  VEYRA_INTERFACE(ICustomBitmapCtl, IUnknown, "{D1597AFA-8993-4FF1-ADED-DA4256B2F255}")
  // size × size pixels of 4 bytes (blue, green, red, unused), the bottom row first. A size
  // outside 1 to 4096 or a null buffer: E_INVALIDARG, the picture kept.
  virtual HRESULT SetBitmapOverview(const unsigned char* u_pucBitmap, int u_inSize) = 0;
  // A text shown in place of the picture ("" brings the picture back), in colour (COLORREF);
  // the picture becomes size × size (blank when the size changes).
  virtual HRESULT SetBitmapText(const QString& u_text, unsigned int u_uiColor, int u_inSize) = 0;
};
