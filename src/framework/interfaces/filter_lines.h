#pragma once
// A line filter's work: the lines of a model it changes, each handed to one sub-thread
// once, from any sub-thread at the same time.
#include "platform/unknown.h"

struct ILineData;

// When the sub-threads report progress.
enum _EUpdateProgressMode : int {
  UpdateProgressMode_Line = 0,
  UpdateProgressMode_Model = 1,
  UpdateProgressMode_10Percent = 2,
};

struct IFilterLinesNoOverlap : IUnknown {
  VEYRA_INTERFACE(IFilterLinesNoOverlap, IUnknown, "{A35D8F61-0B7C-4E29-9D14-C87E2F60B5A3}")
  virtual HRESULT GetStartLine(int* u_pinLine) = 0;
  virtual HRESULT GetNrOfLines(int* u_pinCount) = 0;
  // Changes the line in place; called from every sub-thread, never twice for a line.
  virtual HRESULT ModifyLine(int u_inLine, ILineData* u_pLine, unsigned int u_uiSubThread, unsigned int u_uiTurn) = 0;
  // 1: lines of packages other than 0 are read and written through the secondary packages.
  virtual HRESULT GetProcessingModeForSecondaryPkg(char* u_pboSecondary) = 0;
  virtual HRESULT GetUpdateProgressMode(_EUpdateProgressMode* u_peMode) = 0;
};
