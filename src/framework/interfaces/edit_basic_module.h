#pragma once
// The vector-editing host command (module 4116) as the application and the views ask it.
#include "platform/unknown.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
struct IEditBasicModule : IUnknown {
  VEYRA_INTERFACE(IEditBasicModule, IUnknown, "{F96009E3-2770-4343-8372-06666FFC9048}")
  // The module number of the vector tool the host runs.
  virtual HRESULT GetActPluginID(unsigned int* u_puiPluginID) { return E_NOTIMPL; }
  // Whether the host's tool holds the left button.
  virtual HRESULT GetLButtonStatus(char* u_pboDown) { return E_NOTIMPL; }
  // Ours, after the others: select all (Ctrl+A) with a tool that does not select, which the
  // host does by turning to the transformer (after the caller's call has returned).
  virtual HRESULT SelectAllObjects() { return E_NOTIMPL; }
};
#pragma GCC diagnostic pop
