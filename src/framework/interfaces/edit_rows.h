#pragma once
// The rows of the dialogs' lists that take typed values: the edit text colour row (two values
// and a measured colour), the flexo calibration's sample row and the focus optimisation row.
// Each edit confirms its value on Enter and on leaving it; the rows chain the keyboard focus
// (Tab, Shift+Tab) from row to row through the windows their owner hands them.
//
//   IScrollContainerItem* row = CreateEditTextColorItem(dialog, ...);
//   ComPtr<IEditTextColorItem> edits;
//   queryInterface(row, edits.ReleaseAndGetAddressOf());
#include "platform/guid.h"
#include "platform/unknown.h"

class QWidget;

// Messages to the owner (posted ControlMessageEvents: item id, the value as an integer).
namespace veyra::items::edit_msg {
inline constexpr int Value1Changed = 1639;
inline constexpr int Value2Changed = 1640;
inline constexpr int SampleValueChanged = 1604;
inline constexpr int PercentChanged = 1605;
// To the list, sent: item id, marked.
inline constexpr int ColorMarked = 1474;
}  // namespace veyra::items::edit_msg

struct IEditTextColorItem : IUnknown {
  VEYRA_INTERFACE(IEditTextColorItem, IUnknown, "{B9ECC3DC-5796-46D6-BBA6-98D85E44B085}")
  virtual HRESULT SetUserValue(int u_nValue) = 0;
  virtual HRESULT GetUserValue(int* u_pnValue) = 0;
  // Shown clamped by the edit, its whole text selected.
  virtual HRESULT SetValue1(float u_flValue) = 0;
  virtual HRESULT GetValue1(float* u_pflValue) = 0;
  virtual HRESULT SetMax1(float u_flMax) = 0;
  virtual HRESULT SetMin1(float u_flMin) = 0;
  virtual HRESULT SetValue2(float u_flValue) = 0;
  virtual HRESULT GetValue2(float* u_pflValue) = 0;
  virtual HRESULT SetMax2(float u_flMax) = 0;
  virtual HRESULT SetMin2(float u_flMin) = 0;
  virtual HRESULT SetPrevWindow(QWidget* u_pWnd) = 0;
  virtual HRESULT SetNextWindow(QWidget* u_pWnd) = 0;
  // Edit 1 → edit 2 → the next window; back: edit 2 → edit 1 → the previous window.
  virtual HRESULT FocusNext() = 0;
  virtual HRESULT FocusPrev() = 0;
  virtual HRESULT GetEdit1Window(QWidget** u_ppWnd) = 0;
  virtual HRESULT GetEdit1Window2(QWidget** u_ppWnd) = 0;
  virtual HRESULT GetEdit2Window(QWidget** u_ppWnd) = 0;
  virtual HRESULT SetColorXYZ(double u_dX, double u_dY, double u_dZ) = 0;
  virtual HRESULT GetColorXYZ(double* u_pdX, double* u_pdY, double* u_pdZ) = 0;
  virtual HRESULT EnableColorClick(long u_bEnable, int u_nUnused) = 0;
  // With notify the list hears 1474 (item id, marked).
  virtual HRESULT SetColorMarked(long u_bMarked, long u_bNotify) = 0;
  virtual HRESULT GetColorMarked(long* u_pbMarked) = 0;
  virtual HRESULT EnableEdit1(long u_bEnable) = 0;
  virtual HRESULT EnableEdit2(long u_bEnable) = 0;
};

struct IPlintorSampleItem : IUnknown {
  VEYRA_INTERFACE(IPlintorSampleItem, IUnknown, "{539D9548-7D07-4F4E-8650-87D7417945B5}")
  // 0 to 30000, clamped by the edit.
  virtual HRESULT SetSampleValue(int u_nValue) = 0;
  virtual HRESULT GetSampleValue(int* u_pnValue) = 0;
  // 0 to 100, clamped by the edit.
  virtual HRESULT SetPercentage(int u_nPercent) = 0;
  virtual HRESULT GetPercentage(int* u_pnPercent) = 0;
  virtual HRESULT SetPrevWindow(QWidget* u_pWnd) = 0;
  virtual HRESULT SetNextWindow(QWidget* u_pWnd) = 0;
  virtual HRESULT FocusNext() = 0;
  virtual HRESULT FocusPrev() = 0;
  virtual HRESULT GetPercentageWindow(QWidget** u_ppWnd) = 0;
  virtual HRESULT GetValueWindow(QWidget** u_ppWnd) = 0;
};

struct IFocusOptItem : IUnknown {
  VEYRA_INTERFACE(IFocusOptItem, IUnknown, "{75D672B9-FF98-4812-BEE0-72CB1352F215}")
  virtual HRESULT SetNumber(int u_nNumber) = 0;
  virtual HRESULT GetNumber(int* u_pnNumber) = 0;
  virtual HRESULT SetValue(float u_flValue) = 0;
  // The value confirmed last, clamped to 0 … the maximum.
  virtual HRESULT GetValue(float* u_pflValue) = 0;
  virtual HRESULT SetMax(float u_flMax) = 0;
  virtual HRESULT SetPrevWindow(QWidget* u_pWnd) = 0;
  virtual HRESULT SetNextWindow(QWidget* u_pWnd) = 0;
  virtual HRESULT FocusNext() = 0;
  virtual HRESULT FocusPrev() = 0;
  virtual HRESULT GetEditWindow(QWidget** u_ppWnd) = 0;
};
