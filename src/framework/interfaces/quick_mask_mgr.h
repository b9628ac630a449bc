#pragma once
// The quick mask manager of a design: whether its quick mask is on and what it covers.
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/color_info.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;
struct ICoordPair;
struct IImageModel;

enum _EQuickMaskStatus : int {
  QuickMaskStatus_None = 0,  // not bound, or the design has no quick mask
  QuickMaskStatus_Off = 1,
  QuickMaskStatus_On = 2,
};

struct IQuickMaskMgr : IUnknown {
  VEYRA_INTERFACE(IQuickMaskMgr, IUnknown, "{6F2B8D41-3A7C-4E95-9C1D-58E0B4A7F213}")
  // Ties the manager to the quick mask of the design.
  virtual HRESULT BindToQuickMaskOfPattern(IPattern* u_pPattern) = 0;
  // 1 while the quick mask is on.
  virtual HRESULT IsQuickMasked(char* u_boQuickMasked) = 0;
  virtual HRESULT GetQuickMaskStatus(_EQuickMaskStatus* u_eQuickMaskStatus) = 0;
  // The quick-mask model with a reference, null without a quick mask; a null out pointer is ignored.
  virtual HRESULT GetQuickMaskModel(IImageModel** u_ppImageModel) = 0;
  virtual HRESULT SetQuickMaskToggleStatus(_ESelectStatus u_eSelectStatus, char u_boUpdate) = 0;
  // Fills the corners with the area the quick mask covers: UpdateMode_None when it holds
  // nothing, UpdateMode_All without a quick mask.
  virtual HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) = 0;
  virtual HRESULT GetQuickMaskModelNr(unsigned short* u_pusModelNr) = 0;
};

constexpr CLSID CLSID_QuickMaskMgr = GUID::parse("{A4C7E2D9-5B13-4F80-8E6A-2D9F01C3B745}");
