// The single colour field's painting: the field (plain, disabled, shades with the slider, or
// the colour over a chessboard), the colour-focus mark, the shading text and the sunken
// border, drawn into an image and copied once; the pipette button and the tooltip.
#include <QPaintEvent>
#include <QShowEvent>
#include <QToolButton>
#include <cmath>

#include "framework/format_values.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/pixel_maths/colorref.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "single_color_ctrl.h"

namespace veyra::controls::huemark {

namespace {

constexpr COLORREF kChessLight = 0x00C8C8C8;
constexpr COLORREF kShadingMarkPen = 0x00FAFAFA;
constexpr unsigned kChessCell = 10;
// The tooltip's formats by colour model: Lab, RGB, LCh.
constexpr int kTooltipTexts[] = {220, 221, 222};

COLORREF fromXyz(const std::array<float, 3>& xyz) {
  float rgb[3] = {};
  XYZToRGB(xyz.data(), rgb);
  // The fraction is cut off, not rounded: 127.9 becomes 127. Infinity and NaN are turned into 0
  // first, because converting them to int is undefined in C++.
  auto channel = [](float v) { return std::isfinite(v) ? static_cast<unsigned>(static_cast<int>(v)) & 0xFFu : 0u; };
  return channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}

}  // namespace

// Painting and hit testing both take their rectangles from here, so they agree. A 100 by 24 widget
// has its field from 2 to 98 and 2 to 22, a pipette square of 20 from x 78 to 98, and a focus mark
// from 4 to 10 in both directions.
FieldGeometry fieldGeometry(QSize size) {
  FieldGeometry g;
  g.bounds = {0, 0, size.width(), size.height()};
  g.field = g.bounds.inflated(-2);
  g.pipette = {g.field.right - g.field.height(), g.field.top, g.field.right, g.field.bottom};
  g.focusMark = {g.field.left + 2, g.field.top + 2, g.field.left + 8, g.field.top + 8};
  return g;
}

// Neighbours share the same rounded edge, so there is neither a gap nor an overlap. In a field 96
// wide from x 2 with 10 shades the step is 9.6: shade 0 covers 2 to 12 and shade 1 covers 12 to
// 21. The count must not be 0.
std::pair<int, int> shadeSpan(const Rect& field, int count, int i) {
  const float step = float(field.width()) / float(count);
  auto edge = [&](int k) { return field.left + static_cast<short>(static_cast<int>(float(k) * step + 0.5f)); };
  return {edge(i), edge(i + 1)};
}

int sliderX(const Rect& field, int count, int pos) {
  return static_cast<int>(float(field.width()) / float(count) * float(pos) + 2.0f);
}

short clickedShadeAt(const Rect& field, int count, int x) {
  // A field of no width has no shades to tell apart.
  if (field.width() <= 0 || count <= 0) return 0;
  const float step = float(field.width()) / float(count);
  return static_cast<short>(static_cast<int>((float(x - field.left) + 0.5f) / step));
}

short sliderPosAt(int clientWidth, int count, int x) {
  if (clientWidth - 2 <= 0) return 0;
  // The product is formed in 64 bits so that it cannot overflow. In a widget 100 wide with 10
  // shades, x 49 gives 490 / 98 = 5. The right end, x 98, gives 10, one past the last shade's
  // index.
  return static_cast<short>(static_cast<long long>(x) * count / (clientWidth - 2));
}

COLORREF contrastColour(COLORREF rgb) {
  const unsigned r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  // The weights add up to 100, so the limit lies just above a grey of 128: grey 128 gives 12800
  // and white, grey 129 gives 12900 and black.
  return 30 * r + 59 * g + 11 * b < 12801 ? 0x00FFFFFFu : 0u;
}

void CSingleColorCtrl::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_RGB32);
  // A widget without width or height yields a null image, and there is nothing to paint.
  if (image.isNull()) return;
  try {
    paintAll(image);
    QPainter(this).drawImage(0, 0, image);
  } catch (...) {
    // Reported by the next change of the look (error 3); nothing is logged.
    lastDrawOk_ = false;
  }
}

void CSingleColorCtrl::paintAll(QImage& image) {
  const FieldGeometry g = fieldGeometry(size());
  image.fill(qcolor(GetSysColor(COLOR_BTNFACE)));
  QPainter p(&image);
  if (!enabled_ && !showAsEnabled_) {
    fillRect(p, g.field, GetSysColor(COLOR_BTNFACE));
  } else if (!(style_ & SCStyle_Opacity) || opacity_ >= 255) {
    if (shading_)
      paintShades(p, g);
    else
      fillRect(p, g.field, colour_);
  } else {
    paintOpacity(p, g);
  }
  if (style_ & SCStyle_ColorFocus) paintFocusMark(p, g);
  if (shadingText_) paintShadingText(p, g);
  // Called at every paint, but it returns early while the state is unchanged, so painting does not
  // keep setting the icon.
  setPipettePicture();
  // The border comes last so that nothing drawn before can cover it.
  drawEdge(p, g.bounds, EDGE_SUNKEN);
}

void CSingleColorCtrl::paintShades(QPainter& p, const FieldGeometry& g) {
  const int n = static_cast<int>(shades_.size());
  for (int i = 0; i < n; ++i) {
    const auto [left, right] = shadeSpan(g.field, n, i);
    fillRect(p, {left, g.field.top, right, g.field.bottom}, fromXyz(shades_[std::size_t(i)]));
  }
  if (!sliderEnabled_) return;
  const int x = sliderX(g.field, n, sliderPos_);
  p.save();
  // This operation inverts the pixels already there, so the pen's colour has no effect and the
  // marker follows the shade beneath it.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setPen(controlPen(0));
  // The two lines stand on either side of x and leave the column at the position itself untouched.
  for (int lx : {x - 1, x + 1}) gdiLine(p, lx, g.field.top, lx, g.field.bottom);
  p.restore();
}

void CSingleColorCtrl::paintOpacity(QPainter& p, const FieldGeometry& g) {
  const int w = std::max(0, g.field.width()), h = std::max(0, g.field.height());
  if (w == 0 || h == 0) return;
  // Made at the field's size at every paint, so it is never written outside its size.
  QImage board(w, h, QImage::Format_ARGB32);
  auto* pixels = reinterpret_cast<TRC*>(board.bits());
  pixel_maths::ChessboardFillTRCBuffer(pixels, unsigned(w), unsigned(h), 0, 0, unsigned(w), unsigned(h), 0, 0,
                                       RgbFromColorRef(backgroundColour()), RgbFromColorRef(kChessLight), kChessCell);
  pixel_maths::AlphaBlendColorWithConstAlphaToTRC(RgbFromColorRef(colour_, opacity_ & 0xFF), pixels, unsigned(w),
                                                  unsigned(h), 0, 0, unsigned(w), unsigned(h), true);
  // Full alpha makes drawImage replace what lies below instead of blending a second time. The flat
  // index works because a row of 32-bit pixels has no padding.
  for (int i = 0; i < w * h; ++i) pixels[i] |= 0xFF000000u;
  p.drawImage(2, 2, board);
}

void CSingleColorCtrl::paintFocusMark(QPainter& p, const FieldGeometry& g) {
  const COLORREF pen = shading_ ? kShadingMarkPen : contrastColour(colour_);
  p.setPen(controlPen(pen));
  // The pen adds a pixel on the right and at the bottom, so the size is reduced by one to stay
  // within the mark.
  const QRect mark(g.focusMark.left, g.focusMark.top, g.focusMark.width() - 1, g.focusMark.height() - 1);
  if (colourFocus_)
    p.setBrush(qcolor(pen));
  else
    p.setBrush(Qt::NoBrush);
  p.drawEllipse(mark);
  p.setBrush(Qt::NoBrush);
  // The event follows the drawn state, so it is sent once per change and not at each repaint.
  if (focusMarkDrawn_ == colourFocus_) return;
  focusMarkDrawn_ = colourFocus_;
  // Told after this paint, never from inside it.
  const long drawn = focusMarkDrawn_ ? 1 : 0;
  // The queued call is bound to this object, and Qt discards it if the field is destroyed first.
  QMetaObject::invokeMethod(
      this, [this, drawn] { focusChanged_.fire(drawn); }, Qt::QueuedConnection);
}

void CSingleColorCtrl::paintShadingText(QPainter& p, const FieldGeometry& g) {
  const QString text = type_ == SCColorType_ColorValue     ? text_
                       : type_ == SCColorType_DensityValue ? densityText_
                                                           : QString();
  if (text.isEmpty()) return;
  COLORREF colour = GetSysColor(COLOR_GRAYTEXT);
  if (enabled_ || showAsEnabled_)
    colour = contrastColour(shading_ && !shades_.empty() ? fromXyz(shades_[shades_.size() / 2]) : colour_);
  p.setPen(controlPen(colour));
  p.setFont(font());
  // A visible pipette takes its width off, so the text is centred in what is left: a field of 96
  // less a pipette of 20 gives 76 / 2 + 2 = 40 as the centre.
  const int width = g.field.width() - (pipette_ && pipette_->isVisible() ? g.pipette.width() : 0);
  const int x = width / 2 + 2, y = g.field.bottom;
  const QFontMetrics fm(p.font());
  const int w = fm.horizontalAdvance(text), h = fm.height();
  p.drawText(QRect(x - w / 2, y - h, w + 1, h), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, text);
}

void CSingleColorCtrl::placePipette(const FieldGeometry& g) {
  if (!pipette_) return;
  pipette_->setVisible(observingCursor_);
  pipette_->setGeometry(g.pipette.toQRect());
}

void CSingleColorCtrl::setPipettePicture() {
  if (!pipette_) return;
  const bool on = enabled_ && pictureOk_ && observingCursor_;
  // The icon test lets the first call through even when the state happens to match, so the button
  // does not stay without a picture.
  if (on == pipetteEnabledPicture_ && !pipette_->icon().isNull()) return;
  pipetteEnabledPicture_ = on;
  pipette_->setIcon(
      QPixmap(on ? QStringLiteral(":/huemark/pipette.xpm") : QStringLiteral(":/huemark/pipette_off.xpm")));
}

void CSingleColorCtrl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Qt sends a show event each time the widget reappears, but the button must be created only
  // once.
  if (created_) return;
  created_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    ComPtr<IFontManager> fonts;
    DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
    if (fonts) xyzFromColour();
    // A picture mode set before the window counts from the start.
    evaluatePictures();
    pipette_ = new QToolButton(this);
    pipette_->setObjectName(QString::number(kPipetteId));
    pipette_->setCheckable(true);
    pipette_->setAutoRaise(false);
    pipette_->setIconSize(QSize(16, 16));
    pipette_->setFocusPolicy(Qt::TabFocus);
    // Qt emits clicked for a click but not for setChecked, so the places that set the button's
    // state in code do not run pipetteClicked.
    QObject::connect(pipette_, &QToolButton::clicked, this,
                     [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { pipetteClicked(); }); });
    // Set to the opposite of what setPipettePicture will work out, so that the call sees a change
    // and loads the icon.
    pipetteEnabledPicture_ = !(enabled_ && pictureOk_ && observingCursor_);
    setPipettePicture();
    placePipette(fieldGeometry(size()));
    refreshTooltip();
  });
}

void CSingleColorCtrl::refreshTooltip() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (!texts) return;
  const _EColorModel model = GColorModelManager::Instance()->GetColorModel();
  // The model's number is used directly as the index, so kTooltipTexts has to keep the order of
  // the enum. A model outside the range gets the first format, and the last branch below supplies
  // the matching Lab values.
  const int index = model >= ColorModel_LAB && model <= ColorModel_LCH ? int(model) : 0;
  QString format;
  // If the text cannot be read, the previous tooltip stays.
  if (FAILED(texts->GetString(kTooltipTexts[index], &format))) return;
  float v[3] = {};
  if (model == ColorModel_RGB) {
    // RGB is read from the stored colour itself, while LCh and Lab are calculated from the XYZ
    // values, which are not limited to whole channel steps.
    v[0] = float(colour_ & 0xFF), v[1] = float((colour_ >> 8) & 0xFF), v[2] = float((colour_ >> 16) & 0xFF);
  } else if (model == ColorModel_LCH) {
    XYZToLch(xyz_.data(), v);
  } else {
    XYZToLab(xyz_.data(), v);
  }
  setToolTip(formatValues(format, {double(v[0]), double(v[1]), double(v[2])}));
}

}  // namespace veyra::controls::huemark
