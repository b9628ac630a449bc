#pragma once
// The quick mask manager of a design: what the design and the shared functions need of it.
#include "framework/interfaces/cmd_types.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;
struct ICoordPair;

struct IQuickMaskMgr : IUnknown {
  VEYRA_INTERFACE(IQuickMaskMgr, IUnknown, "{6F2B8D41-3A7C-4E95-9C1D-58E0B4A7F213}")
  // Ties the manager to the quick mask of the design.
  virtual HRESULT BindToQuickMaskOfPattern(IPattern* u_pPattern) = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // Fills the corners with the area the quick mask covers; UpdateMode_None when it holds
  // nothing. Managers that do not know their area answer E_NOTIMPL.
  virtual HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) {
    return E_NOTIMPL;
  }
#pragma GCC diagnostic pop
};

constexpr CLSID CLSID_QuickMaskMgr = GUID::parse("{A4C7E2D9-5B13-4F80-8E6A-2D9F01C3B745}");
