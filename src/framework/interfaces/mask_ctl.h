#pragma once
// The mask element of the mask lists: a 59 × 59 overview of one mask, its name, a focus frame
// and, for a summary mask, a button opening a pop-up of its sub-masks. Hosts create it by class
// id and hear it through the control's events (CMaskCtl), each carrying the mask number.
#include <QString>

#include "framework/interfaces/mask_overview.h"
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_MaskCtl = GUID::parse("{EAAD721F-2007-11D4-8344-00902788CF66}");

struct IMaskCtl : IUnknown {
  VEYRA_INTERFACE(IMaskCtl, IUnknown, "{EAAD721D-2007-11D4-8344-00902788CF66}")
  // The putters that redraw answer E_FAIL (5051) once after a failed drawing.
  virtual HRESULT get_MaskName(QString* u_pName) = 0;
  virtual HRESULT put_MaskName(const QString& u_name) = 0;
  virtual HRESULT get_MaskNr(unsigned short* u_pNr) = 0;
  virtual HRESULT put_MaskNr(unsigned short u_nr) = 0;
  virtual HRESULT get_Focus(long* u_pb) = 0;
  virtual HRESULT put_Focus(long u_b) = 0;
  virtual HRESULT get_Summary(long* u_pb) = 0;
  virtual HRESULT put_Summary(long u_b) = 0;
  virtual HRESULT put_EnableControl(long u_b) = 0;
  virtual HRESULT put_EnableFocus(long u_b) = 0;
  virtual HRESULT LockControl(long u_bLock) = 0;
};

struct ICustomMaskCtl : IUnknown {
  VEYRA_INTERFACE(ICustomMaskCtl, IUnknown, "{FE104831-225D-11D4-834A-00902788CF66}")
  // kMaskOverviewBytes into or out of the caller's buffer; E_POINTER for none.
  virtual HRESULT GetMaskOverview(unsigned char* u_pucMaskOverview) = 0;
  virtual HRESULT SetMaskOverview(const unsigned char* u_pucMask) = 0;
};
