#pragma once
// Time registration.
// Its methods are declared here by the component that implements it.
#include <QString>

#include "platform/unknown.h"

struct ITimeRegistration : IUnknown {
  VEYRA_INTERFACE(ITimeRegistration, IUnknown, "{E71A7943-66B2-11D4-9311-0050041CE3D6}")
  // The registration is another party's component: the callers fix only the places of its first
  // (start), second (stop), fourth (name with number) and sixth (the current project) methods,
  // so the order below is its binary layout and never changes.
  //
  // The work of a module: its name with its number (each plug-in's tooltip as the loader finds
  // it, the import command's "Import", a new design's "New"), its time counted from the start to
  // the stop (a command's progress from its start to its end, a new design from before it is
  // made until it is made, a production calibration's save).
  virtual HRESULT StartModule(int /*u_inModuleNr*/) { return E_NOTIMPL; }  // 1st
  virtual HRESULT StopModule(int /*u_inModuleNr*/) { return E_NOTIMPL; }   // 2nd
  // Whether the project identification is known to the registration.
  virtual HRESULT IsProjectIdentificationKnown(GUID u_ProjectIdentification, char* u_pboKnown) = 0;
  virtual HRESULT NameModuleWork(const QString& /*u_bstrName*/, int /*u_inModuleNr*/) {  // 4th
    return E_NOTIMPL;
  }
  // Registers the project; the registration may write another identification back.
  virtual HRESULT RegisterProjectIdentification(GUID* u_pProjectIdentification) = 0;
  // The project the user works on now: the active design window's, told as it changes.
  virtual HRESULT ReportCurrentProject(GUID /*u_ProjectIdentification*/) { return E_NOTIMPL; }  // 6th
  // The user was active (text "ACTIVE") for the seconds since the last report.
  virtual HRESULT RegisterActivity(int /*u_inSeconds*/, const QString& /*u_bstrActivity*/) { return E_NOTIMPL; }
  // The project the user works on now; the file printer's page designs carry it.
  virtual HRESULT GetProjectIdentification(GUID* /*u_pProjectIdentification*/) { return E_NOTIMPL; }
  // The project a design opened for its pixels alone belongs to (a raster's dot design).
  virtual HRESULT GetDefaultProjectIdentification(GUID* /*u_pProjectIdentification*/) { return E_NOTIMPL; }
};

constexpr CLSID CLSID_TimeRegistration = GUID::parse("{E71A7944-66B2-11D4-9311-0050041CE3D6}");
