#pragma once
// The model row of the dialogs' lists: one model of any open design (a screen as a strip of
// its shades with its name, a mask as a thumbnail, or the picture of a package) with the
// design's title; dragged and dropped as "CF_VEYRAMODELITEM", and it passes screens, masks,
// screen colours and pictures dropped on it to its owner.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

struct IModelItem : IUnknown {
  VEYRA_INTERFACE(IModelItem, IUnknown, "{C72B67D0-A022-11D4-8940-00104B4A123F}")
  // The design's name.
  virtual HRESULT GetFileName(QString* u_pbstrName) = 0;
  virtual HRESULT GetModelName(QString* u_pbstrName) = 0;
  virtual HRESULT IsMask(long* u_pbMask) = 0;
  // -1 the picture of the package.
  virtual HRESULT GetModelNr(short* u_pshModel) = 0;
  // Stored only: nothing is loaded again.
  virtual HRESULT SetModelNr(short u_shModel) = 0;
  virtual HRESULT SetCallerValue(short u_shValue) = 0;
  virtual HRESULT GetCallerValue(short* u_pshValue) = 0;
  virtual HRESULT GetPackageNr(int* u_pnPackage) = 0;
  virtual HRESULT GetUserValue(int* u_pnValue) = 0;
  virtual HRESULT SetUserValue(int u_nValue) = 0;
  // Replaced by the design's title at the next paint.
  virtual HRESULT SetTitle(const QString& u_bstrTitle) = 0;
  virtual HRESULT GetTitle(QString* u_pbstrTitle) = 0;
  virtual HRESULT SetSelected(long u_bSelected) = 0;
  virtual HRESULT GetSelected(long* u_pbSelected) = 0;
};
