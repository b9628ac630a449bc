#pragma once
// The row of one screen with a value beside its colour (ui/items/rows/color_text_item.h):
// the swatch with the screen's name, a percentage and a 64-bit value with its unit. Made by
// CreateColorTextItem; not counted, like every row.
//
//   ComPtr<IColorTextItem> row;
//   queryInterface(item, row.ReleaseAndGetAddressOf());
//   row->SetValue(std::uint32_t(count), std::uint32_t(count >> 32));
#include <QString>
#include <cstdint>

#include "platform/guid.h"
#include "platform/unknown.h"

struct IColorTextItem : IUnknown {
  VEYRA_INTERFACE(IColorTextItem, IUnknown, "{D82FCFD9-D08B-4B72-9D10-14287D1A0BEE}")
  virtual HRESULT SetScreenNr(short u_shScreen) = 0;
  virtual HRESULT GetScreenNr(short* u_pshScreen) = 0;
  virtual HRESULT SetCheckVisible(long u_bVisible) = 0;
  virtual HRESULT GetCheckVisible(long* u_pbVisible) = 0;
  virtual HRESULT SetHasCheckControl(unsigned char u_boHas) = 0;
  virtual HRESULT GetHasCheckControl(unsigned char* u_pboHas) = 0;
  virtual HRESULT SetCheckState(long u_lState) = 0;
  virtual HRESULT GetCheckState(long* u_plState) = 0;
  virtual HRESULT SetFocused(long u_bFocused) = 0;
  virtual HRESULT GetFocused(long* u_pbFocused) = 0;
  virtual HRESULT SetShowFocusFrame(unsigned char u_boShow) = 0;
  // Reads the screen's shades and name from the design again and repaints.
  virtual HRESULT UpdateColor() = 0;
  // The value in two halves, the low one first.
  virtual HRESULT SetValue(std::uint32_t u_ulLow, std::uint32_t u_ulHigh) = 0;
  virtual HRESULT GetValue(std::uint64_t* u_pui64Value) = 0;
  virtual HRESULT SetPercentage(double u_dbPercentage) = 0;
  virtual HRESULT GetPercentage(double* u_pdbPercentage) = 0;
  // A unit that is set and not empty shows the value in thousandths.
  virtual HRESULT SetUnit(const QString& u_bstrUnit) = 0;
  virtual HRESULT GetUnit(QString* u_pbstrUnit) = 0;
};
