// The value pick in the view: the command's event sink hears the view's middle button (without
// Ctrl) while the docked window is shown; a press collects the value of the current screen's
// model under the pointer, as the view's preprocessor and the package's alpha mask leave it,
// for the window's current package item; the release clears it.
#include <algorithm>
#include <vector>

#include "color_info_modifier.h"
#include "color_info_window.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_event_sink.h"
#include "framework/interfaces/veyra_view.h"
#include "funclib/pixel_maths/repeat.h"
#include "platform/com_object.h"

namespace veyra::colorinfo {
namespace {

constexpr unsigned int kMiddleDown = 519, kMiddleUp = 520, kControlKey = 0x8;

class CPickEventSink : public ComObject<CPickEventSink, IVeyraEventSink> {
 public:
  explicit CPickEventSink(CColorInfoModifier& command) : command_(command) {}
  HRESULT OnEvent(_EventMSG e) override {
    if (e.uiKeyCode & kControlKey) return S_OK;
    // Whatever a pick throws is caught and logged here, and the view gets S_OK in either case, so
    // a failed pick does not cross the interface call into the view.
    try {
      if (e.uiMessage == kMiddleDown)
        command_.PickValuesAt(e.inXFP, e.inYFP);
      else if (e.uiMessage == kMiddleUp && command_.window())
        command_.window()->SetControlColor(nullptr, 0);
    } catch (...) {
      logCaughtException(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: Exception during the value pick"));
    }
    return S_OK;
  }

 private:
  // A plain reference, because the command holds the sink in pickSink_ and a counted pointer back
  // would keep both alive.
  CColorInfoModifier& command_;  // owns the sink
};

// The model's value at a position of the repeat, 0 for a model the container lacks.
unsigned int valueAt(IImageModelContainer* container, short model, int x, int y) {
  // A negative number stands for no model, so an alpha mask without a model yields 0 and blanks
  // the picked value.
  if (model < 0) return 0;
  ComPtr<IImageModel> m;
  VEYRA_CHECK(container->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model)), container);
  if (!m) return 0;
  unsigned int value = 0;
  VEYRA_CHECK(m->GetColorFromPosition(x, y, &value), m.Get());
  return value;
}

}  // namespace

void CColorInfoModifier::registerPickSink() {
  // pickView_ doubles as the registered mark. It is set only after SetEventSink succeeds, so a
  // repeated call does nothing and a failed one can be tried again.
  if (pickView_) return;
  const ComPtr<IVeyraView> view = HostView();
  if (!view) return;
  if (!pickSink_) pickSink_ = makeComObject<CPickEventSink>(*this);
  unsigned int messages[] = {kMiddleDown, kMiddleUp};
  if (SUCCEEDED(view->SetEventSink(pickSink_.Get(), messages, 2))) pickView_ = view;
}

// The sink object stays in pickSink_ for the next registration. Clearing pickView_ allows that
// registration and also stops PickValuesAt, which needs the view.
void CColorInfoModifier::releasePickSink() {
  if (pickView_) (void)pickView_->ReleaseEventSink(pickSink_.Get());
  pickView_ = nullptr;
}

// The early returns leave the window's present value as it is; only a pick that runs to the end
// replaces or clears it.
void CColorInfoModifier::PickValuesAt(int x, int y) {
  ColorInfoWindow* w = window();
  const ComPtr<IVeyraView> view = pickView_;
  if (!w || !w->IsShown() || !view) return;
  ComPtr<IRenderPipeline> pipeline;
  if (FAILED(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf())) || !pipeline) return;
  unsigned short package = 0;
  short screen = -1;
  const ComPtr<IPattern> design = sourceDesign();
  if (!design || !w->PickTarget(&package, &screen)) return;
  // The screen's and the alpha mask's models come from the package's own container, the quick
  // mask's from that of package 0.
  ComPtr<IImageModelContainer> container, first;
  VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_CHECK(design->GetImageModelContainer(0, first.ReleaseAndGetAddressOf()), design.Get());
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design.Get());
  short position = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(static_cast<unsigned short>(screen), package, &position), screens.Get());
  if (position < 0 || !container || !first) return;
  ComPtr<IImageModel> model;
  VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)),
              container.Get());
  if (!model) return;
  int bytes = 1;
  VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model.Get());

  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
  unsigned int width = 0, height = 0;
  int drop = 0;
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&height), raw.Get());
  VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
  if (width == 0 || height == 0) return;
  int rx = x, ry = y;
  // The position may lie outside the design's repeat and is folded into it first. A negative drop
  // is raised to 0 because the cast would turn -1 into 4294967295.
  pixel_maths::SetInRapp(x, y, width, height, static_cast<unsigned int>(std::max(drop, 0)), kind, &rx, &ry);

  // 255 stays in force when the design has no quick mask manager or the model number is 0xFFFF.
  unsigned char quick = 255;
  ComPtr<IQuickMaskMgr> quickMask;
  if (SUCCEEDED(design->GetQuickMaskMgr(quickMask.ReleaseAndGetAddressOf())) && quickMask) {
    unsigned short quickModel = 0;
    if (SUCCEEDED(quickMask->GetQuickMaskModelNr(&quickModel)) && quickModel != 0xFFFF)
      quick = static_cast<unsigned char>(valueAt(first.Get(), static_cast<short>(quickModel), rx, ry));
  }
  unsigned int value = valueAt(container.Get(), position, rx, ry);
  // The preprocessor changes the pixel in place, so it must get a buffer of the model's pixel
  // size. A value of 300 survives in the wide copy, while the narrow one would keep 44.
  unsigned short wide = static_cast<unsigned short>(value);
  unsigned char narrow = static_cast<unsigned char>(value);
  VEYRA_CHECK(pipeline->ApplyPreprocessor(bytes == 1 ? static_cast<void*>(&narrow) : static_cast<void*>(&wide), &quick,
                                          1, static_cast<short>(package), screen, bytes),
              pipeline.Get());
  value = bytes == 1 ? narrow : wide;

  ComPtr<IMaskInfoHeader> masks;
  VEYRA_CHECK(design->GetMaskInfoHeader(masks.ReleaseAndGetAddressOf()), design.Get());
  short alphaMask = -1;
  if (masks) VEYRA_CHECK(masks->GetAlphaMaskNrForPackage(package, &alphaMask), masks.Get());
  if (alphaMask >= 0) {
    ComPtr<IMaskInfo> info;
    VEYRA_CHECK(design->GetMaskInfo(info.ReleaseAndGetAddressOf()), design.Get());
    short alphaModel = -1;
    VEYRA_CHECK(info->GetImageModelPosition(static_cast<unsigned short>(alphaMask), &alphaModel), info.Get());
    // Multiplying before dividing keeps the fraction: 200 under alpha 128 gives 25600 / 255 = 100,
    // whereas 128 / 255 first would give 0. Even 65535 * 255 fits in 32 bits.
    value = value * valueAt(container.Get(), alphaModel, rx, ry) / 255;
  }
  std::vector<unsigned short> picked;
  // A value of 0, also one the alpha mask reduced to 0, leaves the list empty, and the count of 0
  // clears the display as the button's release does.
  if (value > 0) picked.push_back(static_cast<unsigned short>(value));
  w->SetControlColor(picked.data(), int(picked.size()));
}

}  // namespace veyra::colorinfo
