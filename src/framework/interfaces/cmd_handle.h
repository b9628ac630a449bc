#pragma once
// How a running command is named: its id, "no command", and the handle of one of its designs.

// The id that stands for "no command" (no lock, no such entry).
inline constexpr unsigned int kNoCmdID = 0xFFFFFFFFu;

// Names a running command or job (uiCmdID) and one of its designs (FileID: 0 the
// command's own design, > 0 an additional source design, < 0 a destination design).
struct _CmdHandle {
  unsigned int uiCmdID;
  int FileID;
};
