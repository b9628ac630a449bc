#pragma once
// The quick mask manager of a design: what the design needs of it to make and bind one.
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;

struct IQuickMaskMgr : IUnknown {
  VEYRA_INTERFACE(IQuickMaskMgr, IUnknown, "{6F2B8D41-3A7C-4E95-9C1D-58E0B4A7F213}")
  // Ties the manager to the quick mask of the design.
  virtual HRESULT BindToQuickMaskOfPattern(IPattern* u_pPattern) = 0;
};

constexpr CLSID CLSID_QuickMaskMgr = GUID::parse("{A4C7E2D9-5B13-4F80-8E6A-2D9F01C3B745}");
