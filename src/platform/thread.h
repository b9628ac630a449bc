#pragma once
// Thread identity and sleeping in the Win32 form the components call.
#include "hresult.h"

// The kernel's id of the calling thread (as the logs and the tools show it).
unsigned long GetCurrentThreadId();

// Sleeps at least ms milliseconds; 0 gives up the rest of the time slice.
void Sleep(DWORD ms);
