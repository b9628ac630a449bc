// Which packages and screens of a design hold no pixels of their own.
#include <memory>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/model_queries.h"
#include "pattern_p.h"
#include "platform/memory.h"

namespace veyra::pattern {

// The leading :: selects the free function; the plain name would find this member. Its answer is
// reduced to exactly 1 or 0.
HRESULT CPattern::IsPackageVirtual(unsigned short package, char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = ::IsPackageVirtual(static_cast<IPattern*>(this), package) ? 1 : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Screen 0 and the blotch screen are never virtual; a screen without a model in the
// package is; otherwise its model says.
HRESULT CPattern::IsScreenVirtual(unsigned short package, unsigned short screen, char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = 0;
  if (screen == 0) return S_OK;
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(GetColorInfo(info.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short current = 0;
  // The blotch screen is looked up in the current colorway, so the answer for the same screen
  // number can change when another colorway becomes current.
  VEYRA_CHECK(info->GetCurrentColorway(&current), info.Get());
  ComPtr<IColorwayHeader> colorway;
  VEYRA_CHECK(info->GetColorwayHeader(current, colorway.ReleaseAndGetAddressOf()), info.Get());
  // Without a colorway header no blotch screen can be told apart, and the screen is judged by its
  // model alone.
  if (colorway) {
    unsigned short n = 0;
    char blotch = 0;
    VEYRA_CHECK(colorway->GetNrOfScreens(&n, &blotch), colorway.Get());
    // The blotch screen is the last one. With n = 5 and blotch set, screen 4 ends here with 0,
    // while screen 3 goes on to the model lookup.
    if (blotch && n > 0 && screen == n - 1) return S_OK;
  }
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(GetScreenInfo(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  VEYRA_REQUIRE_IN(screens.Get());
  short model = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(screen, package, &model), screens.Get());
  // A missing model is an answer here, not an error as in SetScreenL08Value. Testing it first also
  // keeps -1 from being cast to a model number below.
  if (model < 0) {
    *out = 1;
    return S_OK;
  }
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  VEYRA_REQUIRE_IN(c.Get());
  ComPtr<IImageModel> m;
  VEYRA_CHECK(c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model)), c.Get());
  VEYRA_REQUIRE_IN(m.Get());
  VEYRA_CHECK(m->GetVirtualProperty(out), m.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
