/*
 * Turns stored settings into values the pipeline can use directly: a tile size of at least 1 by 1,
 * a colour space that is either RGB or Lab, and a background colour packed for a given space. The
 * two readers ask the settings store on each call and fall back to a default when it is absent or
 * its getter fails, so callers get a value rather than an error. backgroundColour does not read
 * the store; it packs for the space it is handed.
 */
#include "engines/rendering/render_settings_p.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "framework/interfaces/memory_settings.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"
#include "settings/display_info.h"

namespace veyra::rendering {

namespace {

// -1 falls through to the screen silently, while 0 or -5 is logged first. The screen's size is
// itself raised to 1, so a probe that reports 0 still gives a tile.
int orScreen(int value, int screen, const char* axis) {
  if (value >= 1) return value;
  if (value != -1)
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("the view tile %1 %2 is not usable; the screen's %3 is taken")
                                     .arg(QString::fromLatin1(axis))
                                     .arg(value)
                                     .arg(screen));
  return std::max(screen, 1);
}

std::uint8_t clampByte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

}  // namespace

TileSize readTileSize() {
  int w = -1, h = -1;
  // A failed getter may have written one of the two values, so both go back to -1.
  if (ComPtr<IGeneralSettings> s = settingsStoreOrNone())
    if (ComPtr<IMemorySettings> m = s.As<IMemorySettings>())
      if (FAILED(m->GetViewTileSize(&w, &h))) w = h = -1;
  const settings::DisplayInfo screen = settings::probeDisplay();
  return {orScreen(w, screen.screenWidthPixels, "width"), orScreen(h, screen.screenHeightPixels, "height")};
}

_ERenderingColorSpace readColourSpace() {
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  if (ComPtr<IGeneralSettings> s = settingsStoreOrNone())
    if (FAILED(s->GetRenderingColorSpace(&space))) space = RenderingColorSpace_RGB;
  return space == RenderingColorSpace_LAB ? RenderingColorSpace_LAB : RenderingColorSpace_RGB;
}

std::uint32_t backgroundColour(_ERenderingColorSpace space) {
  // A plain QCoreApplication (a background job, a tool) has no palette to ask.
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  const QColor face = (gui ? QGuiApplication::palette() : QPalette()).color(QPalette::Button);
  if (space != RenderingColorSpace_LAB)
    return static_cast<std::uint32_t>(face.red()) << 16 | static_cast<std::uint32_t>(face.green()) << 8 |
           static_cast<std::uint32_t>(face.blue());
  const float rgb[3] = {static_cast<float>(face.red()), static_cast<float>(face.green()),
                        static_cast<float>(face.blue())};
  float lab[3] = {0, 0, 0};
  RGBToLab(rgb, lab);
  // The cast in clampByte truncates, so 0.5 is added to round. L 100 gives 255.5, clamped to 255;
  // a and b are shifted by 127, so 0 becomes 127.
  return static_cast<std::uint32_t>(clampByte(lab[0] * 2.55 + 0.5)) << 16 |
         static_cast<std::uint32_t>(clampByte(lab[1] + 127.5)) << 8 | clampByte(lab[2] + 127.5);
}

}  // namespace veyra::rendering
