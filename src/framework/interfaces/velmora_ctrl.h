#pragma once
// The speed field of output and calibration dialogs: a speed in metres per second within a
// range, shown and typed in the user's speed unit. Hosts create it by class id; it tells a
// committed speed through its own events (CVelmoraCtrl).
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_VelmoraCtrl = GUID::parse("{11ACFAF2-FDC6-4A4B-A22B-884A7121E490}");

// The speed field's property numbers, as its propertyChanged event names them.
enum _EVelmoraDispId : int {
  VelmoraDispId_BorderWidth = -505,
  VelmoraDispId_Enabled = -514,
  VelmoraDispId_BorderVisible = -519,
  VelmoraDispId_Valid = -524,
  VelmoraDispId_LabelWidth = 1,
  VelmoraDispId_Label = 2,
  VelmoraDispId_Spacing = 3,
  VelmoraDispId_TextWidth = 4,
  VelmoraDispId_Mps = 5,
  VelmoraDispId_MinMps = 6,
  VelmoraDispId_MaxMps = 7,
  VelmoraDispId_CircumferenceMm = 8,
  VelmoraDispId_Style = 9,
};

struct IVelmoraCtrl : IUnknown {
  VEYRA_INTERFACE(IVelmoraCtrl, IUnknown, "{EF4C187C-77CA-4CCF-AEB9-A6E0B52BFDD8}")
  virtual HRESULT get_BorderWidth(long* u_pl) = 0;
  virtual HRESULT put_BorderWidth(long u_l) = 0;
  virtual HRESULT get_Enabled(bool* u_pb) = 0;
  virtual HRESULT put_Enabled(bool u_b) = 0;
  virtual HRESULT get_BorderVisible(bool* u_pb) = 0;
  virtual HRESULT put_BorderVisible(bool u_b) = 0;
  // Stored and saved only.
  virtual HRESULT get_Valid(bool* u_pb) = 0;
  virtual HRESULT put_Valid(bool u_b) = 0;
  // 0 or less: the label text's width.
  virtual HRESULT get_LabelWidth(short* u_psh) = 0;
  virtual HRESULT put_LabelWidth(short u_sh) = 0;
  virtual HRESULT get_Label(QString* u_pbstr) = 0;
  virtual HRESULT put_Label(const QString& u_bstr) = 0;
  virtual HRESULT get_Spacing(short* u_psh) = 0;
  virtual HRESULT put_Spacing(short u_sh) = 0;
  // 0 or less: the value text's width.
  virtual HRESULT get_TextWidth(short* u_psh) = 0;
  virtual HRESULT put_TextWidth(short u_sh) = 0;
  // Metres per second, clamped into [MinMps, MaxMps]; a value that does not compare is MinMps.
  virtual HRESULT get_Mps(double* u_pd) = 0;
  virtual HRESULT put_Mps(double u_d) = 0;
  virtual HRESULT get_MinMps(double* u_pd) = 0;
  virtual HRESULT put_MinMps(double u_d) = 0;
  virtual HRESULT get_MaxMps(double* u_pd) = 0;
  virtual HRESULT put_MaxMps(double u_d) = 0;
  virtual HRESULT get_CircumferenceMm(double* u_pd) = 0;
  virtual HRESULT put_CircumferenceMm(double u_d) = 0;
  // 0 label, edit and unit text; 1 digit displays.
  virtual HRESULT get_Style(short* u_psh) = 0;
  virtual HRESULT put_Style(short u_sh) = 0;
};
