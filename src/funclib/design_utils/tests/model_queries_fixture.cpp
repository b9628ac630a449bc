#include "model_queries_fixture.h"

#include <cstdint>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/image_model_container.h"
#include "platform/class_table.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::design_utils::test {

namespace {

void ok(HRESULT hr) { ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr; }

}  // namespace

HRESULT CDesignListener::InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) {
  heard.push_back({e, std::vector<unsigned char>(data, data + (data ? size : 0))});
  return S_OK;
}

HRESULT CDesignListener::GetObserverID(unsigned long* id) {
  *id = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this));
  return S_OK;
}

std::vector<Heard> CDesignListener::of(_EObserverEvent e) const {
  std::vector<Heard> out;
  for (const Heard& h : heard)
    if (h.event == e) out.push_back(h);
  return out;
}

void MotivoDesign::SetUp() {
  const QString dir = veyra::test::freshDir(QStringLiteral("motivo"));
  d = veyra::test::buildDesign(dir + QStringLiteral("/full.ziz"), veyra::test::DesignSpec{});
}

void MotivoDesign::TearDown() {
  if (observing) observing->RemoveObserver(sink.Get());
  if (d) d->Destroy();
}

void MotivoDesign::listen() {
  sink = makeComObject<CDesignListener>();
  ok(queryInterface(d.Get(), observing.ReleaseAndGetAddressOf()));
  ok(observing->AddObserver(sink.Get()));
}

ComPtr<IColorInfo> MotivoDesign::info() {
  ComPtr<IColorInfo> i;
  d->GetColorInfo(i.ReleaseAndGetAddressOf());
  return i;
}

ComPtr<IColorwayHeader> MotivoDesign::colorway(unsigned short nr) {
  ComPtr<IColorwayHeader> c;
  info()->GetColorwayHeader(nr, c.ReleaseAndGetAddressOf());
  return c;
}

ComPtr<IColorwayColor> MotivoDesign::colours(unsigned short nr) {
  ComPtr<IColorwayColor> c;
  queryInterface(colorway(nr).Get(), c.ReleaseAndGetAddressOf());
  return c;
}

ComPtr<IScreenInfo> MotivoDesign::screens() {
  ComPtr<IScreenInfo> s;
  d->GetScreenInfo(s.ReleaseAndGetAddressOf());
  return s;
}

ComPtr<IImageModelContainer> MotivoDesign::package(unsigned short nr) {
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(nr, c.ReleaseAndGetAddressOf());
  return c;
}

ComPtr<IImageModel> MotivoDesign::model(unsigned short p, short position) {
  ComPtr<IImageModel> m;
  if (position >= 0) package(p)->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position));
  return m;
}

short MotivoDesign::pictureOf(unsigned short p) {
  short position = -1;
  package(p)->GetPicturePosition(&position);
  return position;
}

short MotivoDesign::modelOf(unsigned short p, unsigned short screen) {
  short position = -1;
  screens()->GetImageModelPosition(screen, p, &position);
  return position;
}

unsigned short MotivoDesign::addScreen(bool isVirtual) {
  const ComPtr<IBaseColor> green = createInstance<IBaseColor>(CLSID_BaseColor);
  EXPECT_TRUE(green);
  green->SetRGBColor(0x20C040);
  EXPECT_EQ(info()->AddScreenAndForceCompressMode(HalftoneMode_256, green.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                  CompressMode_Compressed, CMYKProperty_None, isVirtual ? 1 : 0),
            S_OK);
  unsigned short n = 0;
  info()->GetNumberOfScreens(0, &n);
  return static_cast<unsigned short>(n - 1);
}

_ESelectStatus MotivoDesign::pictureShown(unsigned short p) {
  _ESelectStatus s = SelectStatus_Ignore;
  char found = 0;
  info()->GetToggleStatusForPicture(p, &s, &found);
  return s;
}

_ESelectStatus MotivoDesign::screenShown(unsigned short c, unsigned short p, unsigned short screen) {
  _ESelectStatus s = SelectStatus_Ignore;
  char found = 0;
  colours(c)->GetToggleStatusForScreen(screen, p, &s, &found);
  return s;
}

_ESelectStatus MotivoDesign::pictureSelected(unsigned short p) {
  _ESelectStatus s = SelectStatus_Ignore;
  char found = 0;
  info()->GetSelectedStatusForPicture(p, &s, &found);
  return s;
}

_ESelectStatus MotivoDesign::screenSelected(unsigned short p, unsigned short screen) {
  unsigned short current = 0;
  info()->GetCurrentColorway(&current);
  _ESelectStatus s = SelectStatus_Ignore;
  char found = 0;
  colours(current)->GetSelectedStatusForScreen(screen, p, &s, &found);
  return s;
}

}  // namespace veyra::design_utils::test
