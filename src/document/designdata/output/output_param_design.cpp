// What an output parameter set reads of its design (raw data, screens) and of the
// settings group of its device kind.
#include "document/designdata/output/output_param_design_p.h"

#include "framework/error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/raw_data.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::designdata {

namespace {

// A template because the two settings groups are separate interfaces that offer the same getters.
// A getter that fails ends the reading, so no half filled settings are returned.
template <class Reg>
OutputSettings readGroup(Reg* r) {
  OutputSettings s;
  VEYRA_CHECK(r->GetRasterAngle(&s.rasterAngle), r);
  VEYRA_CHECK(r->GetRasterSize(&s.rasterSize), r);
  VEYRA_CHECK(r->GetRasterMode(&s.rasterMode), r);
  VEYRA_CHECK(r->GetRasterCorrection(&s.rasterCorrection), r);
  // This is still a code, not a level; applyDefaults converts it, because the scale depends on the
  // graph's size.
  VEYRA_CHECK(r->GetRasterLevel(&s.rasterLevelCode), r);
  VEYRA_CHECK(r->GetCircumference(&s.circumference), r);
  VEYRA_CHECK(r->GetSpeed(&s.speed), r);
  VEYRA_CHECK(r->GetPower(&s.power), r);
  VEYRA_CHECK(r->GetWidth(&s.width), r);
  VEYRA_CHECK(r->GetScreenType(&s.screenType), r);
  VEYRA_CHECK(r->GetScreenMesh(&s.mesh), r);
  return s;
}

}  // namespace

DesignGeometry designGeometry(IPattern* pattern) {
  VEYRA_REQUIRE_IN(pattern);
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern->GetRawData(raw.ReleaseAndGetAddressOf()), pattern);
  // The call can succeed and still give no raw data, so the pointer needs its own test.
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  IRawData* g = raw.Get();
  DesignGeometry d;
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(g->GetWidthmm(&d.widthmm), g);
  VEYRA_CHECK(g->GetHeightmm(&d.heightmm), g);
  VEYRA_CHECK(g->GetDropmm(&d.dropmm), g);
  VEYRA_CHECK(g->GetDropKind(&kind), g);
  VEYRA_CHECK(g->GetResX(&d.resX), g);
  VEYRA_CHECK(g->GetResY(&d.resY), g);
  d.dropKind = kind;
  return d;
}

// Asks the settings store anew on each call, so a changed setting shows in the next defaults.
// Engrave reads the endless group and any other kind the other one.
OutputSettings outputSettings(OutputKind kind) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  // The null pointer is what tells here that the store could not be had.
  if (!settings) VEYRA_THROW(framework::err::Unexpected);
  if (kind == OutputKind::Engrave) {
    ComPtr<IEndlessOutputParamReg> r;
    VEYRA_CHECK(queryInterface(settings.Get(), &r), settings.Get());
    return readGroup(r.Get());
  }
  ComPtr<INoneEndlessOutputParamReg> r;
  VEYRA_CHECK(queryInterface(settings.Get(), &r), settings.Get());
  return readGroup(r.Get());
}

unsigned short screenShades(IPattern* pattern, unsigned short screen) {
  VEYRA_REQUIRE_IN(pattern);
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern);
  if (!info) VEYRA_THROW(framework::err::Unexpected);
  // Zero is no valid graph size, so if it stayed, the record would refuse it.
  unsigned short shades = 0;
  VEYRA_CHECK(info->GetNrOfShades(screen, &shades), info.Get());
  return shades;
}

bool hasColorInfo(IPattern* pattern) {
  VEYRA_REQUIRE_IN(pattern);
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(pattern->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern);
  // A failed call has already thrown, so false means the design answered and has none.
  return static_cast<bool>(info);
}

}  // namespace veyra::designdata
