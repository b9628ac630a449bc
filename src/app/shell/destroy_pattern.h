#pragma once
// The one orderly way to end a design object: its Destroy, then its final destroy after
// the caller's reference is gone.
#include "platform/com_ptr.h"

struct IPattern;

namespace veyra::app {

// Ends the design and clears `pattern`. The final-destroy object is held with a reference
// of its own until FinalDestroy has returned. Failures are thrown as CVeyraException (with
// the design's record in the first two steps); the final-destroy object is released also
// then.
void DestroyPattern(ComPtr<IPattern>& pattern);

}  // namespace veyra::app
