#pragma once
// The one orderly way to end a design object: its Destroy, then its final destroy after
// the caller's reference is gone.
#include <exception>

#include "platform/com_ptr.h"

struct IPattern;

namespace veyra {

// Ends the design and clears `pattern`. The final-destroy object is held with a reference
// of its own until FinalDestroy has returned. Failures are thrown as CVeyraException (with
// the design's record in the first two steps); the final-destroy object is released also
// then.
void DestroyPattern(ComPtr<IPattern>& pattern);

// Closes the design's file without saving, then ends it as above, also when closing failed;
// a failure of either is thrown afterwards (the close's first). `failure`, when given, is a
// failure of the caller's that outranks both.
void CloseAndDestroyPattern(ComPtr<IPattern>& pattern, std::exception_ptr failure = nullptr);

}  // namespace veyra
