#pragma once
// Answered by a repeater whose reads may run on several threads at once (each read with line
// tools of its own); a caller that would read from several threads asks for it first.
#include "platform/unknown.h"

struct IConcurrentBlockReads : IUnknown {
  VEYRA_INTERFACE(IConcurrentBlockReads, IUnknown, "{DEEA7CC9-1146-4CCE-9D88-4B78FDF8C82B}")
};
