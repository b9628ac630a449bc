#pragma once
// The slider of the dialogs: one integer, or two, inside a range, picked on a track. Hosts
// create it by class id (controls/frame/control_registry.h) and drive it through these two
// interfaces; its events are the control's own (CGlideryCtrl).
#include <QString>

#include "platform/guid.h"
#include "platform/sys_colors.h"
#include "platform/unknown.h"

class QPixmap;

enum _EGlideryShowValueStyle : int {
  SliderShowValueStyle_None = 0,
  SliderShowValueStyle_OverSlider = 1,
  SliderShowValueStyle_InEditfield = 2,
};

enum _EGlideryType : int {
  SliderType_Normal = 0,
  SliderType_Triangle = 1,
  SliderType_Rectangle = 2,
  SliderType_Color = 3,
  SliderType_Range = 4,
};

enum _EGlideryStyle : int { SliderStyle_Simple = 0, SliderStyle_3D = 1 };

constexpr CLSID CLSID_GlideryCtrl = GUID::parse("{D3EA134C-594D-11D4-837E-00902788CF66}");

struct IGlideryCtrl : IUnknown {
  VEYRA_INTERFACE(IGlideryCtrl, IUnknown, "{D3EA134B-594D-11D4-837E-00902788CF66}")
  virtual HRESULT SetDescriptionColor(COLORREF u_clrLeft, COLORREF u_clrRight) = 0;
  virtual HRESULT GetDescriptionLColor(COLORREF* u_pclrLeft) = 0;
  // Same texts as stored: nothing changes (widths and description kind stay).
  virtual HRESULT SetDescriptionText(const QString& u_bstrLeft, const QString& u_bstrRight, short u_shLeftWidth,
                                     short u_shRightWidth) = 0;
  virtual HRESULT GetDescriptionLText(QString* u_pbstrLeft) = 0;
  virtual HRESULT GetDescriptionRColor(COLORREF* u_pclrRight) = 0;
  virtual HRESULT GetDescriptionRText(QString* u_pbstrRight) = 0;
  virtual HRESULT SetEnableControl(bool u_bEnable) = 0;
  virtual HRESULT get_EnableFocus(bool* u_pb) = 0;
  virtual HRESULT put_EnableFocus(bool u_b) = 0;
  virtual HRESULT get_MinRange(int* u_pin) = 0;
  virtual HRESULT put_MinRange(int u_in) = 0;
  virtual HRESULT get_MaxRange(int* u_pin) = 0;
  virtual HRESULT put_MaxRange(int u_in) = 0;
  // Clamped into the range; fires nothing.
  virtual HRESULT get_Value(int* u_pin) = 0;
  virtual HRESULT put_Value(int u_in) = 0;
  virtual HRESULT get_TypeOfValueText(_EGlideryShowValueStyle* u_pe) = 0;
  virtual HRESULT put_TypeOfValueText(_EGlideryShowValueStyle u_e) = 0;
  virtual HRESULT get_SliderType(_EGlideryType* u_pe) = 0;
  virtual HRESULT put_SliderType(_EGlideryType u_e) = 0;
  virtual HRESULT get_SliderStyle(_EGlideryStyle* u_pe) = 0;
  virtual HRESULT put_SliderStyle(_EGlideryStyle u_e) = 0;
  // Ignored while the style is 3-D.
  virtual HRESULT get_SliderColor(COLORREF* u_pclr) = 0;
  virtual HRESULT put_SliderColor(COLORREF u_clr) = 0;
  virtual HRESULT get_SliderBGColor(COLORREF* u_pclr) = 0;
  virtual HRESULT put_SliderBGColor(COLORREF u_clr) = 0;
  // True clears the descriptions; false does nothing.
  virtual HRESULT get_NoDesription(bool* u_pb) = 0;
  virtual HRESULT put_NoDesription(bool u_b) = 0;
  // Taken only while EnableFocus is set.
  virtual HRESULT get_CtrlFocus(bool* u_pb) = 0;
  virtual HRESULT put_CtrlFocus(bool u_b) = 0;
  virtual HRESULT get_SendAlwaysValueChangedEvent(bool* u_pb) = 0;
  virtual HRESULT put_SendAlwaysValueChangedEvent(bool u_b) = 0;
  // A single slider reads 100.
  virtual HRESULT get_SubValue(int* u_pin) = 0;
  virtual HRESULT put_SubValue(int u_in) = 0;
  virtual HRESULT get_DoubleSlider(bool* u_pb) = 0;
  virtual HRESULT put_DoubleSlider(bool u_b) = 0;
  // Taken only on a double slider.
  virtual HRESULT get_SubMinRange(int* u_pin) = 0;
  virtual HRESULT put_SubMinRange(int u_in) = 0;
  virtual HRESULT get_SubMaxRange(int* u_pin) = 0;
  virtual HRESULT put_SubMaxRange(int u_in) = 0;
  // Ignored on a double slider.
  virtual HRESULT get_VSlider(bool* u_pb) = 0;
  virtual HRESULT put_VSlider(bool u_b) = 0;
};

struct ICustomGlideryCtrl : IUnknown {
  VEYRA_INTERFACE(ICustomGlideryCtrl, IUnknown, "{245171E0-236C-11D5-806D-00902788CF66}")
  // The pictures stay the caller's and must outlive their use; null shows none.
  virtual HRESULT SetDescriptionBitmap(const QPixmap* u_pLeft, const QPixmap* u_pRight) = 0;
  // A copy of count colours; E_POINTER for a count without colours (the array is kept).
  virtual HRESULT SetColorArray(unsigned short u_ushCount, const COLORREF* u_pColors,
                                unsigned short u_ushLineHeight) = 0;
  // A buffer from CoTaskMemAlloc that the caller frees (null for none).
  virtual HRESULT GetColorArray(unsigned short* u_pushCount, COLORREF** u_ppColors) = 0;
};
