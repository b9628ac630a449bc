#pragma once
// The single colour row of the dialogs' lists: one colour as a swatch with a text beside it,
// set by the owner or taken from the spectrophotometer's next measurement (the owner registers
// the row's sink with the instrument), selected by a click where the owner allows it, and
// dragged as "CF_VEYRASINGLECOLORITEM".
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

// Messages to the owner (sent ControlMessageEvents).
namespace veyra::items::single_colour_msg {
inline constexpr int LeftPress = 1579;    // 1, 0
inline constexpr int RightPress = 1580;   // item id, 0
inline constexpr int DoubleClick = 1581;  // item id, 0
}  // namespace veyra::items::single_colour_msg

struct ISingleColorItem : IUnknown {
  VEYRA_INTERFACE(ISingleColorItem, IUnknown, "{0C865C6A-90C5-495C-A219-47929EF7F690}")
  // With notify the list hears 1474 (item id, selected).
  virtual HRESULT SetSelected(long u_bSelected, long u_bNotify) = 0;
  virtual HRESULT GetSelected(long* u_pbSelected) = 0;
  // The frame shows a selection; a click selects only a selectable row.
  virtual HRESULT SetSelectionMode(long u_bFrame, long u_bSelectable) = 0;
  virtual HRESULT SetText(const QString& u_bstrText) = 0;
  virtual HRESULT GetText(QString* u_pbstrText) = 0;
  virtual HRESULT SetColorXYZ(double u_dX, double u_dY, double u_dZ) = 0;
  virtual HRESULT GetColorXYZ(double* u_pdX, double* u_pdY, double* u_pdZ) = 0;
};
