#pragma once
// Time registration.
// Its methods are declared here by the component that implements it.
#include <QString>

#include "platform/unknown.h"

struct ITimeRegistration : IUnknown {
  VEYRA_INTERFACE(ITimeRegistration, IUnknown, "{E71A7943-66B2-11D4-9311-0050041CE3D6}")
  // Whether the project identification is known to the registration.
  virtual HRESULT IsProjectIdentificationKnown(GUID u_ProjectIdentification, char* u_pboKnown) = 0;
  // Registers the project; the registration may write another identification back.
  virtual HRESULT RegisterProjectIdentification(GUID* u_pProjectIdentification) = 0;
  // The user was active (text "ACTIVE") for the seconds since the last report.
  virtual HRESULT RegisterActivity(int /*u_inSeconds*/, const QString& /*u_bstrActivity*/) { return E_NOTIMPL; }
  // The project the user works on now; the file printer's page designs carry it.
  virtual HRESULT GetProjectIdentification(GUID* /*u_pProjectIdentification*/) { return E_NOTIMPL; }
  // Work of a module of its own: named with its number before it starts, its time counted from
  // the start to the end (a new design is "New", 4140, from before it is made until it is made).
  virtual HRESULT NameModuleWork(const QString& /*u_bstrName*/, int /*u_inModuleNr*/) { return E_NOTIMPL; }
  virtual HRESULT StartModuleWork(int /*u_inModuleNr*/) { return E_NOTIMPL; }
  virtual HRESULT EndModuleWork(int /*u_inModuleNr*/) { return E_NOTIMPL; }
};

constexpr CLSID CLSID_TimeRegistration = GUID::parse("{E71A7944-66B2-11D4-9311-0050041CE3D6}");
