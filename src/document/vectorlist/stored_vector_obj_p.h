#pragma once
// The stand-in for a stored vector object whose class this installation lacks: it keeps
// the object's record as it was read and writes it back, with only the next-object offset
// brought up to date, so that opening and saving a design never drops an object.
#include "framework/interfaces/vector_obj.h"
#include "platform/com_ptr.h"
#include "platform/guid.h"

namespace veyra::vectorlist {

ComPtr<IVectorObj> makeStoredVectorObj(const CLSID& clsid, _EObjRenderMode mode);
bool isStoredVectorObj(IVectorObj* obj);

}  // namespace veyra::vectorlist
