#pragma once
// The Global Interface Table: a process-wide table of interface pointers by cookie.
// There are no apartments, so nothing is marshalled: a cookie stands for the registered
// pointer itself, usable from any thread.
#include "unknown.h"

struct IGlobalInterfaceTable : IUnknown {
  VEYRA_INTERFACE(IGlobalInterfaceTable, IUnknown, "{00000146-0000-0000-C000-000000000046}")
  // Keeps a reference to the object's riid interface (E_NOINTERFACE when it has none).
  virtual HRESULT RegisterInterfaceInGlobal(IUnknown* unk, REFIID riid, DWORD* cookie) = 0;
  // Drops the table's reference; E_INVALIDARG for a cookie that is not registered.
  virtual HRESULT RevokeInterfaceFromGlobal(DWORD cookie) = 0;
  // Hands out riid of the registered object with a reference for the caller.
  virtual HRESULT GetInterfaceFromGlobal(DWORD cookie, REFIID riid, void** ppv) = 0;
};

// CoCreateInstance of this class answers the process's one table.
constexpr CLSID CLSID_StdGlobalInterfaceTable = GUID::parse("{00000323-0000-0000-C000-000000000046}");

namespace veyra {
// The process's table without a new reference (it lives until the process ends).
IGlobalInterfaceTable* globalInterfaceTable();
}  // namespace veyra
