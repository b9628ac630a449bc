#include "plugins/base/design_records_undo.h"

#include "framework/interfaces/comments.h"
#include "framework/interfaces/raw_data.h"

namespace veyra {

void copyCommentsAndRawData(CPlugInImpl& plugIn, _CmdHandle h, bool undo, bool toStorage) {
  const ComPtr<IPattern> design = plugIn.Fire_GetPattern(h);
  VEYRA_REQUIRE_IN(design.Get());
  ComPtr<IComments> comments;
  VEYRA_CHECK(design->GetComments(comments.ReleaseAndGetAddressOf()), design.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(comments.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  for (IUnknown* record : {static_cast<IUnknown*>(comments.Get()), static_cast<IUnknown*>(raw.Get())}) {
    if (toStorage)
      plugIn.Fire_CopyTagObjToStorage(h, undo ? 1 : 0, record);
    else
      plugIn.Fire_CopyTagObjFromStorage(h, undo ? 1 : 0, record);
  }
}

}  // namespace veyra
