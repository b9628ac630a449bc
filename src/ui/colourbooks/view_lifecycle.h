#pragma once
// The end of a colour view: Destroy, then its final-destroy interface gives back the
// references the view holds on itself. The caller's reference goes in between.
#include "platform/com_ptr.h"

struct IColorView;

namespace veyra::swatchery {

// Throws CVeyraException when a step fails.
void finalDestroyView(ComPtr<IColorView> view);

}  // namespace veyra::swatchery
