#pragma once
// What every drawing input handler answers of IVisualize besides its own drawing: it is never
// drawn once per repeat, and it draws through the window's painter (DrawEx) or through the
// screen stage's primitives (Draw) as kExtended says.
#include "framework/interfaces/visualize.h"
#include "framework/out_param.h"
#include "platform/com_interfaces.h"

namespace veyra::input {

template <char kExtended>
class HandlerVisualize : public IVisualize {
 public:
  using com_interfaces = veyra::Interfaces<IVisualize>;

  HRESULT IsDrawRepeated(char* u_pboRepeated) override { return putOrPointer(u_pboRepeated, 0); }
  HRESULT UseExtended(char* u_pboExtended) override { return putOrPointer(u_pboExtended, kExtended); }
  // A handler's feedback is one figure in the view: the request is ignored.
  HRESULT SetDrawRepeated(char) override { return S_OK; }
};

}  // namespace veyra::input
