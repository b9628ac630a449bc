#pragma once
// The colouring-modification row of the lists: colour field A (and B when asked for), a
// caption and a colour description. Every change the user makes to field A's colour reaches
// the row's notify window as message 2004 (wParam: three floats X, Y, Z valid during the
// call; lParam: the row's 1-based number).
#include <QString>

#include "platform/unknown.h"

struct IColoringModifyItem : IUnknown {
  VEYRA_INTERFACE(IColoringModifyItem, IUnknown, "{F54EA1DC-66A8-4EF9-9C96-5FF9C215EBB9}")
  virtual HRESULT SetHighlighted(int u_boHighlighted) = 0;
  virtual HRESULT GetHighlighted(int* u_pboHighlighted) = 0;
  virtual HRESULT GetColorA(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetColorSpare(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetColorB(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetScreenNr(unsigned short* u_pusScreen) = 0;
  virtual HRESULT SetColorA(float u_flX, float u_flY, float u_flZ) = 0;
  virtual HRESULT SetColorSpare(float u_flX, float u_flY, float u_flZ) = 0;
  virtual HRESULT SetColorB(float u_flX, float u_flY, float u_flZ) = 0;
  virtual HRESULT SetCaption(const QString& u_bstrCaption) = 0;
  virtual HRESULT SetScreenNr(unsigned short u_usScreen) = 0;
  virtual HRESULT SetColorName(const QString& u_bstrName) = 0;
  virtual HRESULT GetColorName(QString* u_pbstrName) = 0;
  virtual HRESULT SetColorTypePermission(int u_boFieldA, int u_boFieldB) = 0;
  virtual HRESULT SetColorBook(const QString& u_bstrBook) = 0;
  virtual HRESULT GetColorBook(QString* u_pbstrBook) = 0;
  virtual HRESULT EnableShadingText(int u_boEnable) = 0;
  virtual HRESULT SetValue(int u_inValue) = 0;
  virtual HRESULT GetValue(int* u_pinValue) = 0;
};
