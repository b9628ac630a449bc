#pragma once
// The creation context of the CoCreateInstance this thread is serving, for a factory to read:
// CLSCTX_LOCAL_SERVER asks for the stand-in of an out-of-process server. CLSCTX_INPROC_SERVER
// outside one.
#include "hresult.h"

DWORD currentCreationContext();
