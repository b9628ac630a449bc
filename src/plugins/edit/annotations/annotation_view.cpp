// File positions in view pixels and the rendering colour space, for the annotations' drawing.
#include "annotation_view.h"

#include "funclib/pixel_maths/position.h"
#include "platform/memory.h"
#include "plugins/base/plugin_services.h"

namespace veyra::annotations {

QPoint toView(const AnnotationTile& t, _EDropKind dropKind, int fx, int fy) {
  int vx = 0, vy = 0;
  // A design without drop shows as a side drop of 0.
  const pixel_maths::ShownDrop shown = pixel_maths::shownDrop(dropKind, t.fileDrop);
  pixel_maths::FPToVP(fx, fy, &vx, &vy, static_cast<unsigned>(t.fileWidth), static_cast<unsigned>(t.fileHeight),
                      static_cast<unsigned>(shown.drop), shown.kind, t.zoomX, t.zoomY, false);
  return {vx - t.viewStartX, vy - t.viewStartY};
}

_ERenderingColorSpace renderingColorSpace() {
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  const ComPtr<IGeneralSettings> settings = plugin::settingsStore();
  VEYRA_CHECK(settings->GetRenderingColorSpace(&space), settings.Get());
  return space;
}

}  // namespace veyra::annotations
