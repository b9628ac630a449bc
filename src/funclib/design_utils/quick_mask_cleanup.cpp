#include "funclib/design_utils/quick_mask_cleanup.h"

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace {

constexpr int kKeepQuickMask = 30;

short quickMaskOf(IPattern* pattern) {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(pattern->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(container.Get());
  ComPtr<IImageModel> model;
  short position = -1;
  VEYRA_CHECK(container->GetQuickMask(model.ReleaseAndGetAddressOf(), &position), container.Get());
  return position;
}

bool isPainted(IPattern* pattern) {
  ComPtr<ICoordPair> corner1, corner2;
  DllGetCoordPair(corner1.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__);
  DllGetCoordPair(corner2.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__);
  ComPtr<IQuickMaskMgr> manager;
  VEYRA_CHECK(pattern->GetQuickMaskMgr(manager.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(manager.Get());
  _EUpdateMode mode = UpdateMode_None;
  VEYRA_CHECK(manager->GetUpdateRect(corner1.Get(), corner2.Get(), &mode), manager.Get());
  return mode != UpdateMode_None;
}

// Whether the user keeps a painted quick mask; one that cannot be asked is kept.
bool userKeeps() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (!texts) return true;
  VEYRA_CHECK(texts->SetQuestionDialog(kKeepQuickMask, MB_YESNO), texts.Get());
  int answer = 0;
  VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
  return answer == IDYES;
}

}  // namespace

void CheckAndDeleteQuickMask(IPattern* pattern) {
  VEYRA_REQUIRE_IN(pattern);
  const short position = quickMaskOf(pattern);
  if (position < 0) return;
  if (isPainted(pattern) && userKeeps()) return;
  ComPtr<IMaskInfoHeader> masks;
  VEYRA_CHECK(pattern->GetMaskInfoHeader(masks.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(masks.Get());
  short mask = -1;
  VEYRA_CHECK(masks->GetMaskNrFromPosition(static_cast<unsigned short>(position), 0, &mask), masks.Get());
  if (mask < 0) return;  // the model is no mask of the colour information
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(pattern->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(info.Get());
  VEYRA_CHECK(info->RemoveMask(static_cast<unsigned short>(mask)), info.Get());
}
