#pragma once
// The edit dialog of the vector-editing host, as the vector tools call it: their dialog as a
// tab, the keys it leaves to the tool, the algorithm's display name, the picked object's
// parameters and the object being modified. Everything else about the host's dialog is the
// host's own.
#include <QString>

#include "framework/interfaces/edit_settings.h"
#include "platform/unknown.h"

class QWidget;
struct IVectorObj;

struct IEditBasicDialog : IUnknown {
  VEYRA_INTERFACE(IEditBasicDialog, IUnknown, "{9AE3F716-89B2-4143-84AA-7373490F3FD0}")
  // Shows the tool's dialog as a tab; the name text id is of the tool's module.
  virtual HRESULT AddDialogToTab(QWidget* u_pDialog, int u_inModuleNr, unsigned int u_uiNameTextID) = 0;
  virtual HRESULT RemoveDialogFromTab(QWidget* u_pDialog) = 0;
  // The keys (Windows key codes) with their modifier keys that the host's dialog passes on to
  // the tool instead of consuming them; a count of 0 clears them.
  virtual HRESULT SuppressHotKeys(unsigned int* u_puiKeys, unsigned int* u_puiFlags,
                                  unsigned short u_usNrOfHotKeys) = 0;
  // The dash pattern goes as 11 floats, missing entries 0.
  virtual HRESULT SetVectorObjParameter(_EVectorJoiningMode u_eJoining, _EVectorLineCap u_eStartCap,
                                        _EVectorLineCap u_eEndCap, _EVectorFillMode u_eFillMode, double u_dbStrokeWidth,
                                        double u_dbMiterLimit, unsigned int u_uiOpacity, _EVectorDashCap u_eDashCap,
                                        float u_flDashOffset, const float* u_pflDashArray, int u_inDashLength,
                                        _EEditAlgorithm u_eAlgorithm, char u_boEdgeToEdge) = 0;
  // Index -1 with no object: the modification has ended.
  virtual HRESULT ModifyVectorObject(int u_inIndex, IVectorObj* u_pObj) = 0;
  virtual HRESULT GetAlgorithmName(QString* u_pbstrName) = 0;
};
