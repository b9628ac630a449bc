#pragma once
// The view a transformer under benchmark works with: the tests' view at zoom 1, also taking
// the part updates and the context menu's permission that a commit or a selection asks for.
#include "testsupport/transformer_host.h"

namespace veyra::bench {

class TransformerBenchView : public veyra::vector_tools::test::HostView {
 public:
  HRESULT UpdateViewPart(int, int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT UpdateViewForFilePart(ICoordPair*, ICoordPair*) override { return S_OK; }
  HRESULT SimpleViewInvalidatePart(int, int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT AllowContextMenu(long) override { return S_OK; }
};

}  // namespace veyra::bench
