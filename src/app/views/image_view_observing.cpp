// The image view follows its design and the design's colour information: its identity is
// registered with both while the view shows the design.
#include "app/views/image_view.h"
#include "framework/interfaces/color_info.h"
#include "platform/log_hook.h"

namespace veyra::views {

void CImageView::observeDesign(bool on) {
  IPattern* design = pattern();
  if (!design || observing_ == on) return;
  ComPtr<IColorInfo> info;
  if (FAILED(design->GetColorInfo(info.ReleaseAndGetAddressOf()))) info = nullptr;
  try {
    for (IUnknown* watched : {static_cast<IUnknown*>(design), static_cast<IUnknown*>(info.Get())}) {
      if (!watched) continue;
      if (on)
        identity().AddObserverTo(watched, 1);
      else
        identity().RemoveObserverFrom(watched, 1);
    }
    observing_ = on;
  } catch (const CVeyraException& e) {
    // A view that cannot follow its design still shows it; it is redrawn on request.
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The view could not %1 its design's events (error %2).")
                                     .arg(on ? QStringLiteral("observe") : QStringLiteral("stop observing"))
                                     .arg(e.errNumber()));
  }
}

}  // namespace veyra::views
