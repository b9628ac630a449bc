// What a command changes of its design: pictures, separations or both, screen by screen.
#include <memory>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/screen_info.h"
#include "platform/memory.h"
#include "plugins/base/plugin_impl.h"

namespace veyra {
namespace {

// The colorway header of the design's current colorway.
ComPtr<IColorwayHeader> currentColorway(IPattern* design) {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short colorway = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), info.Get());
  VEYRA_REQUIRE_IN(header.Get());
  return header;
}

}  // namespace

bool CPlugInImpl::IsScreenSelectedForModification(unsigned short package, unsigned short screen) {
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  VEYRA_REQUIRE_IN(design.Get());
  const ComPtr<IColorwayHeader> header = currentColorway(design.Get());
  unsigned short screens = 0;
  char blotch = 0;
  VEYRA_CHECK(header->GetNrOfScreens(&screens, &blotch), header.Get());
  if (package == 0) return screen < screens;
  if (screen == 0 || screen >= screens) return false;
  unsigned short count = 0;
  unsigned short* table = nullptr;
  VEYRA_CHECK(header->GetSequenceInverse(package, &count, &table, 1), header.Get());
  const std::unique_ptr<unsigned short, decltype(&CoTaskMemFree)> owned(table, &CoTaskMemFree);
  // A screen the package's table does not reach is not one of its screens.
  if (!table || screen >= count) return false;
  return table[screen] < screens;
}

HRESULT CPlugInImpl::GetModificationState(_EPluginModificationMode* u_peMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peMode);
  std::lock_guard g(lock_);
  _EPluginModificationMode mode = PluginModificationMode_PictureAndSeperationsMod;
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  VEYRA_REQUIRE_IN(design.Get());
  const ComPtr<IColorwayHeader> header = currentColorway(design.Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(header.As(&colours), header.Get());
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design.Get());
  unsigned short package = 0;
  VEYRA_CHECK(design->GetCurrentPackage(&package), design.Get());
  ComPtr<IScreenInfo> screenInfo;
  VEYRA_CHECK(design->GetScreenInfo(screenInfo.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(screenInfo.Get());

  _ESelectStatus picture = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(info->GetSelectedStatusForPicture(package, &picture, &found), info.Get());
  if (picture == SelectStatus_On) mode = PluginModificationMode_OnlyPictureMod;

  char background = 0;
  VEYRA_CHECK(screenInfo->IsBackground(0, &background), screenInfo.Get());
  unsigned short screens = 0;
  char blotch = 0;
  VEYRA_CHECK(header->GetNrOfScreens(&screens, &blotch), header.Get());
  const int end = int(screens) - (blotch ? 1 : 0);
  for (int screen = background ? 1 : 0; screen < end; ++screen) {
    const auto s = static_cast<unsigned short>(screen);
    if (!IsScreenSelectedForModification(package, s)) continue;
    _ESelectStatus status = SelectStatus_Off;
    VEYRA_CHECK(colours->GetSelectedStatusForScreen(s, package, &status, &found), colours.Get());
    if (status != SelectStatus_On) continue;
    mode = mode == PluginModificationMode_OnlyPictureMod ? PluginModificationMode_PictureAndSeperationsMod
                                                         : PluginModificationMode_OnlySeperationsMod;
    break;
  }
  *u_peMode = mode;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra
