#pragma once
// How a plug-in's dialog calls its command: a further base of the command object, reached by
// pointer (never by QueryInterface), so it needs no identifier of its own.
#include <QString>

#include "framework/interfaces/cmd_types.h"
#include "platform/unknown.h"

struct IPattern;

struct IPlugInForDlg {
  // The dialog's OK: runs the command unless nothing it would change is selected.
  virtual HRESULT OnDlgOk() = 0;
  virtual HRESULT OnDlgCancel() = 0;
  virtual HRESULT SwitchPreview(char u_boOn) = 0;
  virtual HRESULT Reserved() = 0;
  virtual HRESULT GetDstPath(int u_inFileID, QString* u_pbstrPath) = 0;
  virtual HRESULT SetDstPath(int u_inFileID, const QString& u_bstrPath) = 0;
  virtual HRESULT SetDstPatternMode(int u_inFileID, _ECreateDstPatternMode u_eMode) = 0;
  virtual HRESULT IsDesignLocked(char* u_pboLocked) = 0;
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  virtual char IsPreviewOn() = 0;
  virtual int GetNrOfSliderSteps() = 0;
  virtual unsigned short GetSliderPos() = 0;
  virtual HRESULT SetSliderPos(unsigned short u_usPosition) = 0;
  virtual HRESULT RefreshPreview() = 0;

 protected:
  ~IPlugInForDlg() = default;
};
