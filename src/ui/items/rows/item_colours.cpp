/*
 * Turns XYZ values into what a list row paints: a COLORREF, a text colour that stands out on it, a
 * string of formatted values and the fonts to draw them with. Fonts and texts are fetched from
 * their managers anew on each call, and a missing manager leads to a fallback font or an empty
 * string. The settings' colour model is read at each call too, so nothing here has to be reset
 * when it changes.
 */
#include "item_colours.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include "framework/format_values.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"

namespace veyra::items {

COLORREF colourRefOfXYZ(const float* xyz) {
  float rgb[3] = {};
  XYZToRGB(xyz, rgb);
  auto channel = [](float v) { return static_cast<COLORREF>(std::clamp(v, 0.0f, 255.0f)); };
  return channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}

QColor contrastColour(COLORREF c) {
  const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
  // The weights add up to 100, so a grey of level n scores 100 n: level 128 gives 12800 and white
  // text, level 129 gives 12900 and black.
  return 30 * r + 59 * g + 11 * b < 12801 ? Qt::white : Qt::black;
}

QColor qcolorOf(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QFont firstFont(const QWidget* w) { return firstFontOr(w->font()); }

QFont firstFontOr(const QFont& fallback) {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* f = nullptr;
  if (fonts) fonts->GetDisplayFont(&f);
  return f ? *f : fallback;
}

QFont fittedFont(QFont font, const QString& text, int width, int height) {
  constexpr int kSmallest = 6;
  const auto fits = [&](const QFont& f) {
    const QFontMetrics m(f);
    return m.horizontalAdvance(text) <= width && (height <= 0 || m.height() <= height);
  };
  if (fits(font)) return font;
  // QFontInfo gives the pixel size in use, because a font set in points reports -1 from its own
  // pixelSize. If no size fits, the 6-pixel font is returned; a font already at 6 or below comes
  // back unchanged.
  for (int size = QFontInfo(font).pixelSize() - 1; size >= kSmallest; --size) {
    font.setPixelSize(size);
    if (fits(font)) break;
  }
  return font;
}

QFont secondFont(const QWidget* w) {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* f = nullptr;
  if (fonts) fonts->GetDialogFont(&f);
  return f ? *f : w->font();
}

QString colorBookBaseName(const QString& book) {
  for (const char* pantone : {"PANTONE TC", "PANTONE TP", "PANTONE FH TC", "PANTONE FH TPX"})
    if (book == QLatin1String(pantone)) return QStringLiteral("PANTONE");
  return book;
}

QString singleText(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString s;
  if (texts) VEYRA_CHECK(texts->GetString(number, &s), texts.Get());
  return s;
}

QString colourValuesText(const float xyz[3]) {
  const _EColorModel model = GColorModelManager::Instance()->GetColorModel();
  // A model outside the range takes index 0 and also falls to the Lab branch below, so the format
  // text and the numbers stay in step.
  const int index = model >= ColorModel_LAB && model <= ColorModel_LCH ? int(model) : 0;
  const QString format = singleText(220 + index);
  if (format.isEmpty()) return {};
  float v[3] = {};
  if (model == ColorModel_RGB)
    XYZToRGB(xyz, v);
  else if (model == ColorModel_LCH)
    XYZToLch(xyz, v);
  else
    XYZToLab(xyz, v);
  return formatValues(format, {double(v[0]), double(v[1]), double(v[2])});
}

}  // namespace veyra::items
