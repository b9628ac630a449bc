#pragma once
// The protect-mark clipboard: one process-wide array of shade flags that the screen displays
// fill by a drop on their clipboard row and take from there. It is observable
// (ObserverEvent_ProtectMarkClipboardChanged after every store); the array goes through
// IProtectMarkArray.
#include "platform/unknown.h"

struct IProtectMarkClipboard : IUnknown {
  VEYRA_INTERFACE(IProtectMarkClipboard, IUnknown, "{1BCFBA50-8B1B-48B6-B4CC-36793EBF435F}")
};

struct IProtectMarkArray : IUnknown {
  VEYRA_INTERFACE(IProtectMarkArray, IUnknown, "{B697E6C3-2144-45FF-A6AC-4250227F1498}")
  // The count and a CoTaskMemAlloc copy of the entries, which the caller frees; count 0 and
  // no buffer while the clipboard is empty.
  virtual HRESULT GetArray(short* u_pshCount, char** u_ppArray) = 0;
  // Stores a copy of count entries (E_POINTER for a null array with a count) and tells the
  // observers.
  virtual HRESULT SetArray(unsigned short u_usCount, const char* u_pArray) = 0;
};
