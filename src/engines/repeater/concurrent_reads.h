#pragma once
// Answered by a repeater whose reads may run on several threads at once (each read with line
// tools of its own); a caller that would read from several threads asks for it first.
#include "platform/unknown.h"

struct IConcurrentBlockReads : IUnknown {
  VEYRA_INTERFACE(IConcurrentBlockReads, IUnknown, "{DEEA7CC9-1146-4CCE-9D88-4B78FDF8C82B}")
  // From a hold (1) to its end (0) on the calling thread, the model lines that thread's block
  // reads borrow stay borrowed between the reads, up to a budget, and are given back at the
  // end: a run of tiles down one view column reads the same lines tile after tile. Holds
  // nest; an end without a hold does nothing. The thread must end its hold before it leaves
  // the render that began it.
  virtual HRESULT HoldLinesOnThread(char u_boHold) = 0;
};
