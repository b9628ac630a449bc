#pragma once
// The picture banner: places a picture of a given size on a larger sheet, both in the host's
// units. The sheet shows as a 3 × 3 grid with a sample picture; a click on a cell or a drag
// moves the picture, and the four margins stay consistent with the sizes: left + picture +
// right = width and upper + picture + lower = height (both margins 0 while the picture is the
// larger). The control's events (CPennonryCtrl) tell margins the mouse changed.
#include "platform/guid.h"
#include "platform/sys_colors.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_PennonryCtrl = GUID::parse("{63EAAF6F-D252-11D4-802A-00902788CF66}");

struct IPennonryCtrl : IUnknown {
  VEYRA_INTERFACE(IPennonryCtrl, IUnknown, "{63EAAF6E-D252-11D4-802A-00902788CF66}")
  // The sheet; the picture is centred on it.
  virtual HRESULT get_Width(unsigned long* u_pul) = 0;
  virtual HRESULT put_Width(unsigned long u_ul) = 0;
  virtual HRESULT get_Height(unsigned long* u_pul) = 0;
  virtual HRESULT put_Height(unsigned long u_ul) = 0;
  // Larger than the sheet: nothing changes. Otherwise the picture goes to the right (bottom).
  virtual HRESULT get_PictureWidth(unsigned long* u_pul) = 0;
  virtual HRESULT put_PictureWidth(unsigned long u_ul) = 0;
  virtual HRESULT get_PictureHeight(unsigned long* u_pul) = 0;
  virtual HRESULT put_PictureHeight(unsigned long u_ul) = 0;
  // A margin beyond the free width (height), or any while the picture is the larger, changes
  // nothing; otherwise the other margin follows and the margins' event is fired.
  virtual HRESULT get_LeftWidth(unsigned long* u_pul) = 0;
  virtual HRESULT put_LeftWidth(unsigned long u_ul) = 0;
  virtual HRESULT get_UpperHeight(unsigned long* u_pul) = 0;
  virtual HRESULT put_UpperHeight(unsigned long u_ul) = 0;
  virtual HRESULT get_RigthWidth(unsigned long* u_pul) = 0;
  virtual HRESULT put_RigthWidth(unsigned long u_ul) = 0;
  virtual HRESULT get_LowerHeight(unsigned long* u_pul) = 0;
  virtual HRESULT put_LowerHeight(unsigned long u_ul) = 0;
  // The grid lines take the colour's contrast (white on dark, black on light).
  virtual HRESULT get_BGColor(COLORREF* u_pclr) = 0;
  virtual HRESULT put_BGColor(COLORREF u_clr) = 0;
  // Non-zero: a textured white sheet with grey grid lines; zero: white grid lines.
  virtual HRESULT get_Transperency(long* u_pl) = 0;
  virtual HRESULT put_Transperency(long u_l) = 0;
};
