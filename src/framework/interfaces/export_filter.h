#pragma once
// The export filter of a file type, as the save dialog asks it which options apply: made by
// class id, given the file name through IVeyraCreate::Create (UTF-16 with its NUL), then
// asked through the three methods after the seven it does not use.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;

inline constexpr CLSID CLSID_ExportFilter = GUID::parse("{3B825CFF-0757-11D5-93BB-0050041CE3D6}");

struct IExportFilter : IUnknown {
  VEYRA_INTERFACE(IExportFilter, IUnknown, "{3B825CFE-0757-11D5-93BB-0050041CE3D6}")
  // The export itself; the save dialog calls none of these.
  virtual HRESULT Reserved1() { return E_NOTIMPL; }
  virtual HRESULT Reserved2() { return E_NOTIMPL; }
  virtual HRESULT Reserved3() { return E_NOTIMPL; }
  virtual HRESULT Reserved4() { return E_NOTIMPL; }
  virtual HRESULT Reserved5() { return E_NOTIMPL; }
  virtual HRESULT Reserved6() { return E_NOTIMPL; }
  virtual HRESULT Reserved7() { return E_NOTIMPL; }
  virtual HRESULT SupportsOnOffOption(char* u_pboSupported) = 0;
  virtual HRESULT SupportsOutputChoice(char* u_pboSupported) = 0;
  // "checks#lists#" then per entry "0#label#value#" or "1#label#index#count#item#...";
  // empty when the type has no options. u_pPattern may be null.
  virtual HRESULT GetExportOptions(IPattern* u_pPattern, int u_inOutputChoice, QString* u_pbstrOptions) = 0;
};
