/*
 * Answers questions about the design as a whole: first screens, background colour, vector objects,
 * the quick mask and the touch fit model. Screen searches walk the current colorway's sequence for
 * package 0, and colour queries read entry 0 of its colours. The quick mask queries look in
 * package 0 only. The touch fit queries build on each other, from comparing one model with a given
 * focus up to testing the colour mode as well.
 */
#include "funclib/design_utils/model_queries_design.h"

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries.h"
#include "funclib/design_utils/model_queries_access_p.h"

using namespace veyra::design_utils::detail;

namespace {

// The model number of package 0's quick mask, -1 without one.
short quickMaskModel(IPattern* pattern) {
  const ComPtr<IImageModelContainer> container = containerOf(pattern, 0);
  ComPtr<IImageModel> model;
  short number = -1;
  VEYRA_CHECK(container->GetQuickMask(model.ReleaseAndGetAddressOf(), &number), container.Get());
  return number;
}

// The list may be null after a successful call; callers take that as a design without vector
// objects.
ComPtr<IVectorObjList> vectorListOf(IPattern* pattern) {
  VEYRA_REQUIRE_IN(pattern);
  ComPtr<IVectorObjList> list;
  VEYRA_CHECK(pattern->GetVectorObjList(list.ReleaseAndGetAddressOf()), pattern);
  return list;
}

}  // namespace

// The sequence starts with the background, so entry 1 is the first print screen: 0, 3, 1 gives 3.
// The result 0 means there is none.
unsigned short GetFirstPrintScreenNr(IPattern* pattern) {
  const std::vector<unsigned short> sequence = sequenceOf(currentColorwayOf(pattern).Get(), 0);
  return sequence.size() < 2 ? 0 : sequence[1];
}

bool GetFirstCAMOutputScreenNr(IPattern* pattern, unsigned short* screen) {
  VEYRA_REQUIRE_OUT(screen);
  *screen = 0;
  const std::vector<unsigned short> sequence = sequenceOf(currentColorwayOf(pattern).Get(), 0);
  // Starts at 1 to pass over the background. For 0, 0xFFFF, 2, 4 with screen 2 virtual, the answer
  // is 4.
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    // An empty place of the sequence names no screen.
    if (sequence[i] == 0xFFFF || IsScreenVirtual(pattern, 0, sequence[i])) continue;
    *screen = sequence[i];
    return true;
  }
  // The out value is still 0 here, which is also the background's number, so the return value
  // tells whether a screen was found.
  return false;
}

namespace {
ComPtr<IBaseColor> backgroundOf(IPattern* pattern) {
  const ComPtr<IColorwayColor> colours = currentColoursOf(pattern);
  ComPtr<IBaseColor> base;
  VEYRA_CHECK(colours->GetColor(0, base.ReleaseAndGetAddressOf()), colours.Get());
  VEYRA_REQUIRE_IN(base.Get());
  return base;
}
}  // namespace

unsigned int GetTrcBackgroundColor(IPattern* pattern) {
  const ComPtr<IBaseColor> base = backgroundOf(pattern);
  unsigned int trc = 0;
  VEYRA_CHECK(base->GetTrcColor(&trc), base.Get());
  return trc;
}

unsigned int GetRGBBackgroundColor(IPattern* pattern) {
  const ComPtr<IBaseColor> base = backgroundOf(pattern);
  unsigned int rgb = 0;
  VEYRA_CHECK(base->GetRGBColor(&rgb), base.Get());
  return rgb;
}

bool AnyVectorInFile(IPattern* pattern) {
  const ComPtr<IVectorObjList> list = vectorListOf(pattern);
  if (!list) return false;
  unsigned int count = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&count), list.Get());
  return count > 0;
}

bool AnyVectorInPackage(IPattern* pattern, unsigned short package) {
  const ComPtr<IVectorObjList> list = vectorListOf(pattern);
  if (!list) return false;
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(pattern->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(header.Get());
  // Groups are looked up by the package's position, not its number, so the container header
  // translates it first.
  unsigned short position = 0;
  VEYRA_CHECK(header->GetPackagePosition(package, &position), header.Get());
  ComPtr<IVectorGrpList> groups;
  VEYRA_CHECK(list->GetVectorGrpList(groups.ReleaseAndGetAddressOf()), list.Get());
  if (!groups) return false;
  _SimpleGroupInfo group;
  VEYRA_CHECK(groups->GetGroupInfo(position, &group), groups.Get());
  // A start index of 0xFFFFFFFF marks a group without objects.
  return group.m_uiStartIdx != 0xFFFFFFFFu;
}

bool AnyVectorInModel(IVectorObjList* list, unsigned short model, unsigned short package) {
  if (!list) return false;
  unsigned int count = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&count), list);
  for (unsigned int i = 0; i < count; ++i) {
    ComPtr<IVectorObj> object;
    VEYRA_CHECK(list->GetObject(i, object.ReleaseAndGetAddressOf()), list);
    char found = 0, multiple = 0, touchFit = 0;
    // Missing objects and objects whose test fails are passed over rather than thrown, so one of
    // them cannot stop the search.
    if (object && SUCCEEDED(object->IsThisVectorInModel(model, package, &found, &multiple, &touchFit)) && found)
      return true;
  }
  return false;
}

// A null design is answered with false here, before containerOf would turn it into an error.
bool IsQuickMaskAvailable(IPattern* pattern) { return pattern && quickMaskModel(pattern) != -1; }

bool IsQuickMaskActive(IPattern* pattern) {
  if (!pattern) return false;
  const short model = quickMaskModel(pattern);
  if (model < 0) return false;
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(pattern->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(header.Get());
  short mask = -1;
  // The toggle status is kept per mask number, so the model position found in package 0 has to be
  // translated first. A negative mask number means the mask is not active.
  VEYRA_CHECK(header->GetMaskNrFromPosition(static_cast<unsigned short>(model), 0, &mask), header.Get());
  if (mask < 0) return false;
  ComPtr<IMaskInfo> info;
  VEYRA_CHECK(queryInterface(header.Get(), info.ReleaseAndGetAddressOf()), header.Get());
  _ESelectStatus status = SelectStatus_Off;
  VEYRA_CHECK(info->GetToggleStatusForMask(static_cast<unsigned short>(mask), &status), info.Get());
  return status == SelectStatus_On;
}

bool IsModelNrTouchFitForScreen(IPattern* pattern, unsigned short package, unsigned short model, short focus) {
  // A focus of -1 stands for the picture, and 1 or more for that screen. Both sides are compared
  // as int, so a missing model at -1 never equals model 65535.
  if (focus == -1) return picturePosition(pattern, package) == static_cast<int>(model);
  if (focus < 1) return false;
  return screenModelPosition(pattern, package, static_cast<unsigned short>(focus)) == static_cast<int>(model);
}

bool IsModelNrTouchFit(IPattern* pattern, unsigned short package, unsigned short model) {
  VEYRA_REQUIRE_IN(pattern);
  // Preset to -2, which is neither the picture nor a screen, so a focus left unset matches no
  // model.
  short focus = -2;
  VEYRA_CHECK(pattern->GetTouchFitFocus(package, &focus), pattern);
  return IsModelNrTouchFitForScreen(pattern, package, model, focus);
}

bool IsTouchFitModeAndEraseModel(IPattern* pattern, unsigned short package, unsigned short model) {
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  unsigned int mode = 0;
  VEYRA_CHECK(info->GetColorInfoMode(&mode), info.Get());
  // Outside edge-to-edge editing the answer is false for each model, and the touch fit focus is
  // not read.
  if (!(mode & ColorInfoMode_EditEdgeToEdge)) return false;
  // In that mode, any model but the one in touch fit focus gives true. With the focus on a screen
  // whose model is 3, model 3 gives false and model 4 true; without a focus, both give true.
  return !IsModelNrTouchFit(pattern, package, model);
}
