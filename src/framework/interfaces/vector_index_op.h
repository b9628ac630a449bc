#pragma once
// Index operation records: how a change of drawing order moved the vector objects, kept
// by the editing commands and replayed forwards (redo) or backwards (undo).
#include <cstdint>

enum _EIndexOP : int {
  IndexOP_None = 0,
  IndexOP_Swap = 1,
  IndexOP_ShiftToBegin = 2,
  IndexOP_ShiftToEnd = 3,
  IndexOP_ShiftIdx1ToIdx2 = 4,
  IndexOP_ShiftGroupAtIdx1ToIdx2 = 5,
};

struct _SimpleIndexOPRec {
  unsigned int m_uiIdx1;     // source
  unsigned int m_uiIdx2;     // destination
  unsigned int m_uiNrOfIdx;  // objects moved as one block
  _EIndexOP m_eIndexOP;
};

enum _EModifyZOrder : int {
  ModifyZOrder_Up = 3,
  ModifyZOrder_Down = 4,
  ModifyZOrder_Top = 5,
  ModifyZOrder_Bottom = 6,
};
