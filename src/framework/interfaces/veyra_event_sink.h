#pragma once
// The receiver of a view's input events for the messages it registered (SetEventSink).
#include "framework/interfaces/event_msg.h"
#include "platform/unknown.h"

struct IVeyraEventSink : IUnknown {
  VEYRA_INTERFACE(IVeyraEventSink, IUnknown, "{EE4B0F32-BEFE-4368-96F5-B6960E2DD180}")
  // The result is not looked at.
  virtual HRESULT OnEvent(_EventMSG u_msgEvent) = 0;
};
