// What the package and model objects ask of their design: the checked name of a package and
// the halftone mode of a model's screen, both answered by the design utilities.
#include "pattern_p.h"

#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/model_queries.h"
#include "funclib/design_utils/name_checks.h"

namespace veyra::pattern {

HRESULT CPattern::CheckPackageName(const QString& name, short exclude, QString* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  QString checked = name;
  ::CheckPackageName(this, &checked, exclude);
  *out = checked;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A design without screen information has no screens yet, so no model shows one.
HRESULT CPattern::GetHalftoneMode(unsigned short package, unsigned short model, _EHalftoneMode* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  ComPtr<IScreenInfoHeader> screens;
  VEYRA_CHECK(GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  *out = screens ? ::GetHalftoneMode(this, package, model) : HalftoneMode_None;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
