// The slider's painting: layout, descriptions, track or colour band, the value over the
// thumbs or in the edits, the thumbs and the focus frame, in that order.
#include <QPaintEvent>
#include <QShowEvent>
#include <cmath>

#include "framework/interfaces/font_manager.h"
#include "glidery_ctrl.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::slider {

namespace {

// Each paint rebuilds layout_ from p_ and hands both to free functions that draw from them and
// change neither. Only placeThumbs writes to the layout in between, setting the hit rectangles, so
// the mouse handlers test against what was last painted. The value edits are created and
// positioned during painting too, and stale_ decides whether their texts are rewritten. Until the
// first show sets created_, this fixed text height is used and no edits are made.
constexpr int kTextHeightBeforeShown = 12;

struct Pens {
  COLORREF track, dark, white, outline, face, text;
};

// Disabled, the lines turn to the system shadow colour and the text to grey. face keeps the thumb
// colour because the drawing code skips its fills when disabled.
Pens pensOf(const SliderProps& p) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  return {p.enabled ? p.trackColour : shadow, p.enabled ? 0u : shadow, 0x00FFFFFFu,
          p.enabled ? p.thumbColour : shadow, p.thumbColour,           p.enabled ? 0u : GetSysColor(COLOR_GRAYTEXT)};
}

void line(QPainter& g, COLORREF c, int x1, int y1, int x2, int y2) {
  g.setPen(controlPen(c));
  gdiLine(g, x1, y1, x2, y2);
}

// Text with its bottom at y, left-aligned, right-aligned or centred on x.
void textAt(QPainter& g, const QString& text, int x, int y, Qt::Alignment horizontal) {
  const QFontMetrics fm(g.font());
  const int w = fm.horizontalAdvance(text), h = fm.height();
  // With x 100 and a text 20 wide, the left edge is 100, 80 or 90 for left, right and centred.
  const int left = horizontal == Qt::AlignLeft ? x : horizontal == Qt::AlignRight ? x - w : x - w / 2;
  g.drawText(QRect(left, y - h, w + 1, h), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, text);
}

void paintDescription(QPainter& g, const SliderProps& p, const SliderLayout& l, bool right, const QFont* host) {
  const Rect& d = right ? l.rightDesc : l.leftDesc;
  switch (p.descriptions) {
    case Descriptions::Texts: {
      if (host) g.setFont(*host);
      g.setPen(controlPen(pensOf(p).text));
      textAt(g, right ? p.rightText : p.leftText, right ? d.right : d.left, d.bottom + 2,
             right ? Qt::AlignRight : Qt::AlignLeft);
      break;
    }
    case Descriptions::Colours: {
      const int dy = p.type == SliderType_Rectangle ? 3 : 1;
      // The square is descHeight tall and hangs from the description's bottom: bottom 30 and
      // height 12 give 19 to 31, or 21 to 33 in the rectangle type.
      const Rect square{d.left, d.bottom + dy - l.descHeight, d.right, d.bottom + dy};
      fillRect(g, square, right ? p.rightColour : p.leftColour);
      drawEdge(g, square, EDGE_RAISED);
      break;
    }
    case Descriptions::Bitmaps: {
      const QPixmap* bitmap = right ? p.rightBitmap : p.leftBitmap;
      const int dy = p.type == SliderType_Rectangle ? -2 : -4;
      // The pixmap is scaled to the description's size. With the default gap of 5 it sits 1 pixel
      // below d.top, or 3 in the rectangle type; a missing or null bitmap draws nothing.
      if (bitmap && !bitmap->isNull()) g.drawPixmap(QRect(d.left, d.top + l.gap + dy, d.width(), d.height()), *bitmap);
      break;
    }
    case Descriptions::None: break;
  }
}

void paintBand(QPainter& g, const SliderProps& p, const SliderLayout& l) {
  const Rect& t = l.track;
  const int len = l.length(p.vertical);
  // Without colours there is nothing to index, and a length below zero would make the division
  // below meaningless.
  if (p.colours.empty() || len + 1 <= 0) {
    fillRect(g, t, GetSysColor(COLOR_BTNFACE));
    return;
  }
  const float step = float(p.colours.size()) / float(len + 1);
  for (int i = 0; i <= len; ++i) {
    // Spreads the colours evenly over len + 1 pixels: 4 colours on a length of 99 give a step of
    // 0.04, so pixel 30 takes index 1 and pixel 99 index 3. The min keeps float rounding from
    // stepping past the last colour.
    const std::size_t index = std::min<std::size_t>(std::size_t(std::trunc(float(i) * step)), p.colours.size() - 1);
    const QColor c = qcolor(p.colours[index]);
    if (p.vertical)
      g.fillRect(QRect(t.left, t.top + i, l.line, 1), c);
    else
      g.fillRect(QRect(t.left + i, t.top, 1, t.height()), c);
  }
}

void paintTrack(QPainter& g, const SliderProps& p, const SliderLayout& l) {
  const Pens pens = pensOf(p);
  const Rect& t = l.track;
  if (p.type == SliderType_Color) {
    paintBand(g, p, l);
    if (p.vertical) {
      // paintBand draws a vertical band l.line wide whatever the width of the track rectangle, so
      // its frame has to be measured the same way.
      const int right = t.left + l.line;
      line(g, pens.white, t.left - 1, t.top - 1, right + 1, t.top - 1);
      line(g, pens.white, right, t.top - 1, right, t.bottom + 1);
      line(g, pens.dark, t.left - 1, t.bottom, right + 1, t.bottom);
      line(g, pens.dark, t.left - 1, t.top - 1, t.left - 1, t.bottom + 1);
    } else {
      line(g, pens.white, t.left - 1, t.top, t.right + 2, t.top);
      line(g, pens.white, t.right + 1, t.top, t.right + 1, t.bottom);
      line(g, pens.dark, t.left - 1, t.bottom, t.right + 2, t.bottom);
      line(g, pens.dark, t.left - 1, t.top, t.left - 1, t.bottom);
    }
    return;
  }
  // How far the 3D groove lies above the track's bottom: with bottom 30 the dark and white rows
  // are 25 and 26 for the rectangle type, 29 and 30 otherwise. The simple style does not use it.
  const int d = p.type == SliderType_Rectangle ? 5 : 1;
  if (p.style == SliderStyle_Simple) {
    if (p.vertical) {
      line(g, pens.track, t.left, t.top, t.left, t.bottom);
      line(g, pens.track, t.left + 2, t.top, t.left - 3, t.top);
      line(g, pens.track, t.left + 2, t.bottom, t.left - 3, t.bottom);
    } else {
      line(g, pens.track, t.left + 1, t.bottom, t.right, t.bottom);
      line(g, pens.track, t.left, t.bottom + 2, t.left, t.bottom - 3);
      line(g, pens.track, t.right, t.bottom + 2, t.right, t.bottom - 3);
    }
  } else if (p.vertical) {
    line(g, pens.dark, t.left + d - 1, t.top, t.left + d - 1, t.bottom);
    line(g, pens.white, t.left + d, t.top, t.left + d, t.bottom);
  } else {
    line(g, pens.dark, t.left + 1, t.bottom - d, t.right, t.bottom - d);
    line(g, pens.white, t.left, t.bottom - d + 1, t.right, t.bottom - d + 1);
    line(g, pens.dark, t.left, t.bottom - d, t.left, t.bottom - d + 1);
    line(g, pens.white, t.right, t.bottom - d, t.right, t.bottom - d + 1);
  }
}

// The thumbs are drawn in their own frame: the track line is y = 0, the thumb's x is 0 and
// its body lies above; a vertical slider turns that frame a quarter turn.
void paintThumbShape(QPainter& g, const SliderProps& p, int lineHeight) {
  const Pens pens = pensOf(p);
  const bool face = p.enabled;
  auto polygon = [&](std::initializer_list<QPoint> points, COLORREF outline) {
    g.setPen(controlPen(outline));
    // Disabled thumbs are outlines only. The brush is taken off again after the polygon so that
    // shapes drawn later are not filled by it.
    g.setBrush(face ? QBrush(qcolor(pens.face)) : Qt::NoBrush);
    g.drawPolygon(QPolygon(QList<QPoint>(points)));
    g.setBrush(Qt::NoBrush);
  };
  const bool flat = p.style == SliderStyle_Simple;
  switch (p.type) {
    case SliderType_Range:
      // In 3D the range type shares the body of the normal thumb; in the simple style it draws no
      // thumb.
      if (flat) return;
      [[fallthrough]];
    case SliderType_Normal:
      if (flat) {
        g.setPen(controlPen(pens.outline));
        g.drawPolygon(QPolygon({{-3, -9}, {3, -9}, {3, -3}, {0, 0}, {-3, -3}}));
        return;
      }
      // The body comes first, outlined in its own face colour, because the light and dark edges
      // are drawn over that outline.
      polygon({{-3, -13}, {3, -13}, {3, -3}, {0, 0}, {-3, -3}}, pens.face);
      line(g, pens.white, -3, -3, -3, -13);
      line(g, pens.white, -3, -13, 3, -13);
      line(g, pens.white, -3, -3, 0, 0);
      line(g, pens.dark, 3, -13, 3, -3);
      line(g, pens.dark, 3, -3, 0, 0);
      return;
    case SliderType_Triangle:
      if (flat) {
        g.setPen(controlPen(pens.outline));
        g.drawPolygon(QPolygon({{-6, -7}, {6, -7}, {0, 0}}));
        return;
      }
      polygon({{-4, -12}, {4, -12}, {0, 0}}, pens.outline);
      line(g, pens.white, -4, -12, 5, -12);
      line(g, pens.white, -4, -12, 0, 0);
      line(g, pens.dark, 4, -12, 0, 0);
      return;
    case SliderType_Rectangle:
      if (flat) {
        g.fillRect(QRect(0, -10, 2, 16), qcolor(pens.outline));
        return;
      }
      // Covers x -3 to 3 and y -12 to 3, the same pixels the edge lines run along, so it has to
      // come before them.
      if (face) g.fillRect(QRect(-3, -12, 7, 16), qcolor(pens.face));
      line(g, pens.white, -3, -12, 4, -12);
      line(g, pens.white, -3, -12, -3, 4);
      line(g, pens.dark, -3, 3, 4, 3);
      line(g, pens.dark, 3, -12, 3, 4);
      return;
    case SliderType_Color: {
      // The frame grows with the band: a line height of 5 puts its top at -7, two pixels above the
      // band. The inside is not filled, so the colour under the thumb stays visible.
      const int top = -lineHeight - 2, bottom = 2;
      line(g, pens.white, -3, top, 3, top);
      line(g, pens.white, -3, top, -3, bottom + 1);
      line(g, pens.dark, -3, bottom, 3, bottom);
      line(g, pens.dark, 2, top, 2, bottom + 1);
      g.setPen(controlPen(pens.outline));
      g.drawRect(QRect(-2, top + 1, 3, bottom - top - 2));
      return;
    }
  }
}

void paintThumb(QPainter& g, const SliderProps& p, const SliderLayout& l, long long v) {
  // The save and restore keep the shifted and turned frame from reaching whatever is drawn next.
  g.save();
  const int pos = thumbPosition(l, p, v);
  if (p.vertical) {
    g.translate(l.track.left, pos);
    // The turn sends what lies above the track line to the right of it: the point (0, -9) ends up
    // 9 pixels right of the track's left edge.
    g.rotate(90);
  } else {
    g.translate(pos, l.track.bottom);
  }
  paintThumbShape(g, p, l.line);
  g.restore();
}

// The band and grip of the range type between the two thumbs.
void paintRangeBand(QPainter& g, const SliderProps& p, const SliderLayout& l) {
  if (p.type != SliderType_Range || p.style != SliderStyle_3D || p.vertical) return;
  const Pens pens = pensOf(p);
  const int a = thumbPosition(l, p, p.subValue), b = thumbPosition(l, p, p.value), tb = l.track.bottom;
  // In a reversed range the sub-thumb lies to the right, so the ends are sorted before a width is
  // taken.
  const int from = std::min(a, b), to = std::max(a, b);
  if (p.enabled && to > from) g.fillRect(QRect(from, tb - 8, to - from, 3), qcolor(pens.face));
  line(g, pens.white, from, tb - 8, to, tb - 8);
  line(g, pens.dark, from, tb - 5, to, tb - 5);
  // Only the grip's left edge is used, and placeThumbs must have set it before. The heights come
  // from the track: with bottom 30 the band spans 22 to 25 and the grip box 20 to 26, standing out
  // above and below it.
  const Rect& grip = l.grip;
  if (p.enabled) fillRect(g, {grip.left, tb - 10, grip.left + 6, tb - 4}, pens.face);
  line(g, pens.white, grip.left, tb - 10, grip.left + 6, tb - 10);
  line(g, pens.white, grip.left, tb - 10, grip.left, tb - 4);
  line(g, pens.dark, grip.left, tb - 5, grip.left + 6, tb - 5);
  line(g, pens.dark, grip.left + 5, tb - 10, grip.left + 5, tb - 4);
}

// Where the number of the value goes on a horizontal single slider near the ends.
Qt::Alignment endAlignment(const SliderProps& p, const Range& r) {
  const bool reversed = r.hi < r.lo;
  const long long s = reversed ? r.lo - r.hi : r.hi - r.lo, lo = std::llabs(r.lo);
  Qt::Alignment a = Qt::AlignHCenter;
  // Near an end the number is aligned inwards so that it does not run past the track. For -50 to
  // 50, s is 100 and lo is 50: values above 40 are right-aligned, those below -40 left-aligned,
  // the rest centred.
  if (p.value > (s / 10) * 9 - lo) a = reversed ? Qt::AlignLeft : Qt::AlignRight;
  if (p.value < s / 10 - lo) a = reversed ? Qt::AlignRight : Qt::AlignLeft;
  return a;
}

void paintValueTexts(QPainter& g, const SliderProps& p, const SliderLayout& l, const QFont& font) {
  g.setFont(font);
  g.setPen(controlPen(pensOf(p).text));
  const Rect& t = l.track;
  const int len = l.length(p.vertical);
  if (p.vertical) {
    const int y = t.bottom - offsetOf(p.value, l.range, len);
    // The number stands 5 pixels above the thumb's position, but within 10 pixels of the track's
    // top it moves below it: with top 20, y 60 puts the text's bottom at 55 and y 25 at 43.
    textAt(g, QString::number(p.value), t.left + 14, y - t.top < 10 ? y + 18 : y - 5, Qt::AlignLeft);
    return;
  }
  const bool reversed = l.range.hi < l.range.lo;
  Qt::Alignment valueAlign = Qt::AlignHCenter, subAlign = Qt::AlignHCenter;
  if (!p.doubleSlider) {
    valueAlign = endAlignment(p, l.range);
  } else if (std::llabs(static_cast<long long>(p.value) - p.subValue) < std::llabs(l.range.hi - l.range.lo) / 5) {
    valueAlign = reversed ? Qt::AlignRight : Qt::AlignLeft;
    subAlign = reversed ? Qt::AlignLeft : Qt::AlignRight;
  }
  // The normal 3D thumb reaches 13 pixels above the track's bottom, so a text ending at 14 clears
  // it.
  textAt(g, QString::number(p.value), t.left + offsetOf(p.value, l.range, len), t.bottom - 14, valueAlign);
  if (p.doubleSlider)
    textAt(g, QString::number(p.subValue), t.left + offsetOf(p.subValue, l.range, len), t.bottom - 14, subAlign);
}

}  // namespace

QFont CGlideryCtrl::hostFont() const { return parentWidget() ? parentWidget()->font() : font(); }

int CGlideryCtrl::textHeight() const {
  return created_ ? QFontMetrics(hostFont()).height() + 2 : kTextHeightBeforeShown;
}

void CGlideryCtrl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The setup runs once; later shows keep the font and the edits.
  if (created_) return;
  VEYRA_HANDLER_TRY
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* display = nullptr;
  if (fonts) VEYRA_CHECK(fonts->GetDisplayFont(&display), fonts.Get());
  hasDisplayFont_ = display != nullptr;
  if (display) displayFont_ = *display;
  // Set after the font lookup, so if that throws, the flag stays false and the next show tries
  // again. From here on the text height is measured from the host's font and placeEdits may create
  // edits.
  created_ = true;
  update();
  VEYRA_HANDLER_CATCH
}

widgets::CVeyraEdit* CGlideryCtrl::makeEdit(const char* name, int minimum, int maximum) {
  // The slider is the parent and so deletes the edit with itself.
  auto* edit = new widgets::CVeyraEdit(this);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetEditMode(EditMode_Numeric);
  edit->SetMinRange(minimum);
  edit->SetMaxRange(maximum);
  edit->setAlignment(Qt::AlignCenter);
  edit->setFrame(false);
  edit->setFont(hostFont());
  edit->setEnabled(p_.enabled);
  // A child added to a widget that is already visible stays hidden until it is shown.
  edit->show();
  return edit;
}

void CGlideryCtrl::placeEdits() {
  if (!p_.valueTextInEdits() || !created_) {
    // Edits made earlier stay where they are.
    return;
  }
  // Made by the first paint that needs it and reused afterwards; later paints only move it.
  if (!rightEdit_) {
    rightEdit_ = makeEdit("104", p_.minimum, p_.maximum);
    rightEdit_->setFocusLostHandler([this] { rightEditLeft(); });
    rightEdit_->setEnterHandler([this](const QString&) { editEnter(true); });
  }
  rightEdit_->setGeometry(layout_.rightEdit.toQRect());
  // The text is written only when the value changed by other means than typing. Writing it on each
  // paint would wipe out a number the user is still entering.
  if (drag_ == Drag::Main || stale_) rightEdit_->setText(QString::number(p_.value));
  if (!p_.doubleSlider) return;
  if (!leftEdit_) {
    leftEdit_ = makeEdit("110", p_.subMinimum, p_.subMaximum);
    leftEdit_->setFocusLostHandler([this] { leftEditLeft(); });
    leftEdit_->setEnterHandler([this](const QString&) { editEnter(false); });
  }
  leftEdit_->setGeometry(layout_.leftEdit.toQRect());
  if (drag_ == Drag::Sub || stale_) leftEdit_->setText(QString::number(p_.subValue));
}

void CGlideryCtrl::paintAll(QPainter& g) {
  layout_ = layoutOf(p_, rect(), textHeight());
  g.fillRect(rect(), qcolor(GetSysColor(COLOR_BTNFACE)));
  const QFont host = hostFont();
  paintDescription(g, p_, layout_, false, &host);
  paintDescription(g, p_, layout_, true, &host);
  paintTrack(g, p_, layout_);
  // layoutOf leaves the hit rectangles empty, so this has to run in each paint, before the range
  // band reads the grip and before the mouse can hit a thumb again.
  placeThumbs(layout_, p_);
  if (p_.valueText == SliderShowValueStyle_OverSlider) {
    paintValueTexts(g, p_, layout_, hasDisplayFont_ ? displayFont_ : host);
  } else {
    placeEdits();
    if (p_.valueTextInEdits()) {
      if (rightEdit_) drawEdge(g, layout_.rightEdit.inflated(2), EDGE_SUNKEN);
      if (leftEdit_ && p_.doubleSlider) drawEdge(g, layout_.leftEdit.inflated(2), EDGE_SUNKEN);
    }
  }
  // The main thumb goes first, so the sub-thumb covers it where they overlap, and the range band
  // is laid over both.
  paintThumb(g, p_, layout_, p_.value);
  if (p_.doubleSlider) {
    paintThumb(g, p_, layout_, p_.subValue);
    paintRangeBand(g, p_, layout_);
  }
  // Two nested rectangles make a frame two pixels thick, drawn last so that nothing covers it.
  if (p_.ctrlFocus) {
    g.setPen(controlPen(0));
    g.drawRect(QRect(0, 0, width() - 2, height() - 2));
    g.drawRect(QRect(1, 1, width() - 4, height() - 4));
  }
  // Cleared only at the end because placeEdits reads it to decide on the texts.
  stale_ = false;
}

void CGlideryCtrl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  // Without smoothing, the one-pixel edges of track and thumbs fall on whole pixels and are not
  // blurred over two.
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setRenderHint(QPainter::TextAntialiasing, false);
  drawing_.paint("CGlideryCtrl::DrawAll", VEYRA_SOURCE_FILE, __LINE__, [&] { paintAll(g); });
}

}  // namespace veyra::controls::slider
