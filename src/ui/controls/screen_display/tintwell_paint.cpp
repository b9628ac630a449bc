// The screen display's painting: both layouts, the bar, the letters and lines, the hover
// text, the name, the focus frame, the edit-shade pointer, the rows with their check boxes and
// buttons, the mark colour window and the background-structure icon.
#include <QPaintEvent>
#include <QShowEvent>

#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/interfaces/text_manager.h"
#include "mark_color_wnd.h"
#include "services/service_registry/service_registry.h"
#include "tintwell_ctl.h"
#include "ui/widgets/veyra_button.h"

namespace veyra::controls::tintwell {

namespace {

// Numbers of the button captions in the text manager, not the control ids 116 and 119.
constexpr int kInvertText = 164;
constexpr int kOffText = 163;
// The window text colour of the system colours' classic theme.
constexpr COLORREF kWindowText = 0;

// Picks white or black to stand out on c. The weights add up to 100, so brightness runs to 25500
// and the limit sits near its middle: grey 128 gives 12800 and gets white, grey 129 gives 12900
// and gets black.
COLORREF contrast(COLORREF c) {
  const unsigned r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return 30 * r + 59 * g + 11 * b <= 12800 ? 0x00FFFFFFu : 0u;
}

void line(QPainter& p, COLORREF c, int x1, int y1, int x2, int y2) {
  p.setPen(controlPen(c));
  gdiLine(p, x1, y1, x2, y2);
}

// Text at a reference point: horizontal by `h`, its bottom at y (or its top with below set).
void textAt(QPainter& p, const QString& s, int x, int y, Qt::Alignment h, bool below = false) {
  const QFontMetrics fm(p.font());
  const int w = fm.horizontalAdvance(s), ht = fm.height();
  const int left = h == Qt::AlignLeft ? x : h == Qt::AlignRight ? x - w : x - w / 2;
  p.drawText(QRect(left, below ? y : y - ht, w + 1, ht), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, s);
}

// Without a text manager the caption stays empty and the button is still created.
QString buttonText(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString s;
  if (texts) texts->GetString(number, &s);
  return s;
}

}  // namespace

// Returns a copy of the manager's font, or the widget's own font when the manager or its font is
// missing, so painting always has a font to set.
QFont CTintwellCtl::firstFont() const {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* f = nullptr;
  if (fonts) fonts->GetDisplayFont(&f);
  return f ? *f : font();
}

QFont CTintwellCtl::secondFont() const {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* f = nullptr;
  if (fonts) fonts->GetDialogFont(&f);
  return f ? *f : font();
}

void CTintwellCtl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The layout must be renewed before syncChildren, which places the children from these
  // rectangles.
  layout_ = displayLayout(size(), special_ != 0);
  syncChildren();
}

void CTintwellCtl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (created_) return;
  // Set before the work starts, so a repeated show, for instance after hiding the control, does
  // not create the children a second time.
  created_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    observeClipboard();
    layout_ = displayLayout(size(), special_ != 0);
    // Created in both layouts; syncChildren shows it in the special one only. An opacity set
    // before the window existed is handed over here, otherwise it starts fully opaque at 255.
    markWnd_ = new CMarkColorWnd(this, markColour_, opacityPending_ ? pendingOpacity_ : 255);
    markWnd_->hide();
    firstPaintPending_ = true;
    // "The first paint after window creation": the children of the special layout.
    makeChildren();
    syncChildren();
    firstPaintPending_ = false;
  });
}

void CTintwellCtl::makeChildren() {
  // protectBox_ stands for all four children: they are created together, so testing this one
  // pointer here and in syncChildren is enough. A call in the normal layout creates nothing.
  if (!special_ || protectBox_) return;
  setAcceptDrops(true);
  protectBox_ = new QCheckBox(this);
  protectBox_->setObjectName(QStringLiteral("117"));
  markBox_ = new QCheckBox(this);
  markBox_->setObjectName(QStringLiteral("118"));
  invertButton_ = new widgets::CVeyraButton(this);
  invertButton_->setObjectName(QStringLiteral("116"));
  invertButton_->SetControlId(116);
  invertButton_->setText(buttonText(kInvertText));
  offButton_ = new widgets::CVeyraButton(this);
  offButton_->setObjectName(QStringLiteral("119"));
  offButton_->SetControlId(119);
  offButton_->setText(buttonText(kOffText));
  for (auto* b : {invertButton_.data(), offButton_.data()}) b->setFont(secondFont());
  // Wraps a member handler so that a click runs inside handlerGuard and is dropped while input is
  // blocked or the control is an add display. The state is tested at the time of the click, not
  // when connecting.
  auto guarded = [this](void (CTintwellCtl::*handler)()) {
    return [this, handler] {
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
        if (!inputBlocked() && !addDisplay_) (this->*handler)();
      });
    };
  };
  // The boxes use clicked, which Qt emits for user action but not for setChecked. syncChildren can
  // therefore set the check states without running these handlers; toggled would call them back.
  QObject::connect(protectBox_, &QCheckBox::clicked, this, guarded(&CTintwellCtl::protectBox));
  QObject::connect(markBox_, &QCheckBox::clicked, this, guarded(&CTintwellCtl::markBox));
  QObject::connect(invertButton_, &QPushButton::clicked, this, guarded(&CTintwellCtl::invertAreas));
  QObject::connect(offButton_, &QPushButton::clicked, this, guarded(&CTintwellCtl::switchOff));
}

// The children follow the state: places, check states, enabled, shown in the special layout.
void CTintwellCtl::syncChildren() {
  const bool special = special_ != 0;
  if (protectBox_) {
    protectBox_->setGeometry(layout_.protectBox.toQRect());
    protectBox_->setChecked(protectOn_);
    // A virtual screen blocks changes to the protection but not to the mark, so only this box
    // tests virtual_.
    protectBox_->setEnabled(enable_ && !virtual_);
    protectBox_->setVisible(special);
    markBox_->setGeometry(layout_.markBox.toQRect());
    markBox_->setChecked(markOn_);
    markBox_->setEnabled(enable_);
    markBox_->setVisible(special);
    invertButton_->setGeometry(layout_.invertButton.toQRect());
    offButton_->setGeometry(layout_.offButton.toQRect());
    invertButton_->setVisible(special);
    offButton_->setVisible(special);
  }
  if (markWnd_) {
    markWnd_->setGeometry(layout_.markColour.toQRect());
    markWnd_->setVisible(special);
  }
}

void CTintwellCtl::paintEvent(QPaintEvent*) {
  layout_ = displayLayout(size(), special_ != 0);
  // Redraw 0: the last picture stays.
  if (redraw_ && lastImage_.size() != size()) lastImage_ = QImage(size(), QImage::Format_RGB32);
  if (redraw_ && !lastImage_.isNull()) {
    drawing_.paint("CTintwell::DrawAll", VEYRA_SOURCE_FILE, __LINE__, [&] {
      QPainter p(&lastImage_);
      paintAll(p);
    });
  }
  if (!lastImage_.isNull()) QPainter(this).drawImage(0, 0, lastImage_);
}

// Paints from back to front: background, bar, texts and area lines, then the sunken edge, and last
// the cross over everything. Moving paintBar later would cover what the other steps drew.
void CTintwellCtl::paintAll(QPainter& p) {
  const Rect& b = layout_.bar;
  p.fillRect(rect(), qcolor(GetSysColor(COLOR_BTNFACE)));
  paintBar(p);
  p.setFont(firstFont());
  if (n_ > 1) paintHoverText(p);
  if (special_) {
    if (compress_) paintLetters(p);
    paintRows(p);
    if (n_ > 1 && protectOn_) paintAreaLines(p, protect_, protectAll_, true);
    paintName(p);
    // The edge lies two pixels outside the bar at the left and right here, but above and below it
    // in the normal layout, where the bar fills the full width and leaves two pixels free at top
    // and bottom.
    drawEdge(p, {b.left - 2, b.top, b.right + 2, b.bottom}, EDGE_SUNKEN);
  } else {
    paintLetters(p);
    paintName(p);
    if (enableFocus_ && !addDisplay_ && focus_) paintFocusFrame(p);
    if (editMode_ && !bgScreen_ && !plainMesh_ && n_ > 1) paintEditPointer(p);
    drawEdge(p, {b.left, b.top - 2, b.right, b.bottom + 2}, EDGE_SUNKEN);
  }
  if (cross_ && !colours_.empty()) {
    const COLORREF c = contrast(colours_[0]);
    line(p, c, b.left, b.top, b.right, b.bottom);
    line(p, c, b.left, b.bottom, b.right, b.top);
  }
}

void CTintwellCtl::paintBar(QPainter& p) {
  const Rect& b = layout_.bar;
  if (n_ == 0 || b.width() <= 0 || b.height() <= 0) return;
  // A disabled control shows a plain face-coloured bar, whatever its shades, marks or structure.
  if (!enable_) return fillRect(p, b, GetSysColor(COLOR_BTNFACE));
  if (n_ == 1) {
    fillRect(p, b, colours_[0]);
    // The background structure's icon, from its top-left corner into the icon's place.
    if (const int picture = structurePicture()) {
      // Picture numbers start at 10047, which is entry 0 of structure_; 0 means no picture. The
      // pixmap is cropped to the icon's size, not scaled.
      const QRect icon = layout_.structureIcon.toQRect();
      p.drawPixmap(icon.topLeft(), structure_[picture - 10047], QRect(QPoint(0, 0), icon.size()));
    }
    return;
  }
  const auto g = shadeGeometry(b.width(), n_);
  if (!g) return;
  const bool marking = special_ && markOn_;
  // With more shades than pixels only the first of each group is painted and covers the whole
  // group: 1000 shades on 272 pixels paint 0, 3, 6 and so on. Its mark flag decides for the group
  // too.
  for (int i = 0; i < n_; i += g->step) {
    const auto [x1, x2] = g->span(i, g->step);
    const bool marked = marking && (markAll_ || (std::size_t(i) < mark_.size() && mark_[std::size_t(i)]));
    fillRect(p, {b.left + x1, b.top, b.left + x2, b.bottom}, marked ? markColour() : colours_[std::size_t(i)]);
  }
}

void CTintwellCtl::paintLetters(QPainter& p) {
  const Rect& b = layout_.bar;
  const COLORREF c = enable_ && !colours_.empty() ? contrast(colours_[0]) : GetSysColor(COLOR_GRAYTEXT);
  p.setPen(controlPen(c));
  auto letter = [&](const char* s, int x, Qt::Alignment a) {
    textAt(p, QString::fromLatin1(s), x, b.top + 2, a, true);
    p.setPen(controlPen(c));
  };
  if (compress_) letter("C", b.left + 5, Qt::AlignLeft);
  // The special layout shows protection and mark in rows of their own, so only the C belongs on
  // its bar.
  if (special_ || addDisplay_) return;
  if (protectOn_ && !protect_.empty() && n_ > 0) {
    letter("P", b.left + 20, Qt::AlignRight);
    if (overlayProtection_) letter("_", b.left + 19, Qt::AlignRight);
    paintAreaLines(p, protect_, protectAll_, true);
  }
  if (markOn_ && !mark_.empty() && n_ > 0) {
    p.setPen(controlPen(c));
    letter("M", b.left + 30, Qt::AlignRight);
    paintAreaLines(p, mark_, markAll_, false);
  }
  // paintAreaLines leaves the pen in its own colours, so the letter colour is set again.
  p.setPen(controlPen(c));
  if (virtual_) letter("V", b.left + 32, Qt::AlignLeft);
}

// Draws lines over the shades of an area, in the same groups as paintBar so that they line up with
// the blocks. An area shorter than n_ counts as unset for the rest, and `all` overrides its
// entries.
void CTintwellCtl::paintAreaLines(QPainter& p, const std::vector<char>& area, bool all, bool protect) {
  const Rect& b = layout_.bar;
  const auto g = shadeGeometry(b.width(), n_);
  if (!enable_ || !g) return;
  const int y = special_ ? b.top + b.height() / 2 : b.top + 19;
  const COLORREF mc = markColour();
  for (int i = 0; i < n_; i += g->step) {
    if (!all && !(std::size_t(i) < area.size() && area[std::size_t(i)] == 1)) continue;
    const auto [x1, x2] = g->span(i, g->step);
    const int l = b.left + x1, r = b.left + x2;
    if (protect) {
      // One white line under two black ones keeps the protection visible on light and dark shades
      // alike.
      line(p, 0x00FFFFFF, l, y, r, y);
      line(p, 0, l, y - 1, r, y - 1);
      line(p, 0, l, y - 2, r, y - 2);
    } else {
      line(p, mc, l, b.bottom - 5, r, b.bottom - 5);
      line(p, mc, l, b.bottom - 6, r, b.bottom - 6);
      line(p, contrast(mc), l, b.bottom - 4, r, b.bottom - 4);
    }
  }
}

void CTintwellCtl::paintHoverText(QPainter& p) {
  // n_ itself is a valid position, the right end of the bar.
  if (text_.isEmpty() || n_ == 0 || textPos_ < 0 || textPos_ > n_) return;
  const Rect& b = layout_.bar;
  if (special_) {
    const auto g = shadeGeometry(b.width(), n_);
    if (!g) return;
    p.setPen(controlPen(kWindowText));
    const int x = static_cast<int>(float(textPos_) * g->d + float(b.left) + 0.5f);
    // Near the ends the text grows inward instead of being centred. With 256 shades, positions
    // below 25 are left-aligned, those above 225 right-aligned and the rest centred.
    const Qt::Alignment a = textPos_ < n_ / 10       ? Qt::AlignLeft
                            : n_ / 10 * 9 < textPos_ ? Qt::AlignRight
                                                     : Qt::AlignHCenter;
    textAt(p, text_, x, b.bottom, a, true);
  } else {
    // The text stands at the bar's right end, so its colour is chosen against the last shade.
    p.setPen(controlPen(contrast(colours_[std::size_t(n_ - 1)])));
    textAt(p, text_, b.right - 5, b.top + 15, Qt::AlignRight);
  }
}

void CTintwellCtl::paintName(QPainter& p) {
  const Rect& b = layout_.bar;
  const QString s = appendNumber_ ? name_ + QString::number(screen_) : name_;
  COLORREF c = kWindowText;
  if (!enable_)
    c = GetSysColor(COLOR_GRAYTEXT);
  else if (!special_ && !colours_.empty())
    c = contrast(colours_[std::size_t(n_ / 2)]);
  p.setPen(controlPen(c));
  const QFont before = p.font();
  if (special_) p.setFont(secondFont());
  // leftMargin equals the bar's left edge in both layouts, so this x is the bar's centre: 40 + 272
  // / 2 = 176 for a control 400 wide.
  textAt(p, s, layout_.leftMargin + b.width() / 2, special_ ? b.top : b.top + 18, Qt::AlignHCenter);
  p.setFont(before);
}

void CTintwellCtl::paintFocusFrame(QPainter& p) {
  const Rect& b = layout_.bar;
  auto frame = [&](COLORREF c, int l, int t, int r, int bt) {
    line(p, c, l, t, r, t);
    line(p, c, r, t, r, bt);
    line(p, c, r, bt, l, bt);
    line(p, c, l, bt, l, t);
  };
  // Two nested frames: a black outer one, and an inner one that contrasts with the middle shade.
  frame(0, b.left + 1, b.top - 1, b.right - 3, b.bottom - 1);
  const COLORREF middle = colours_.empty() ? 0 : colours_[single() ? 0 : std::size_t(n_ / 2)];
  frame(contrast(middle), b.left + 2, b.top, b.right - 4, b.bottom - 2);
}

void CTintwellCtl::paintEditPointer(QPainter& p) {
  const Rect& b = layout_.bar;
  // An edit shade beyond the last shade has no place on the bar, so no pointer is drawn.
  if (n_ < editShade_ || n_ == 0) return;
  const int x =
      std::max(b.left, std::min(b.right - 2, static_cast<int>(float(b.width()) / float(n_) * float(editShade_))));
  const int B = b.bottom;
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
  // Vertical strokes standing on the bar's bottom form a raised marker: white on the left slope,
  // face colour inside and shadow on the right. The tip is at x + 1, up to 13 pixels above the
  // bottom.
  const struct {
    COLORREF c;
    int x, from, to;
  } lines[] = {{0x00FFFFFF, x - 2, B, B - 10},
               {0x00FFFFFF, x - 1, B - 10, B - 11},
               {0x00FFFFFF, x, B - 11, B - 12},
               {face, x - 1, B, B - 10},
               {face, x, B, B - 11},
               {face, x + 1, B, B - 12},
               {face, x + 2, B, B - 11},
               {face, x + 3, B, B - 10},
               {shadow, x + 1, B - 12, B - 13},
               {shadow, x + 2, B - 11, B - 12},
               {shadow, x + 3, B - 10, B - 11},
               {shadow, x + 4, B, B - 10}};
  for (const auto& l : lines) line(p, l.c, l.x, l.from, l.x, l.to);
}

void CTintwellCtl::paintRow(QPainter& p, const Rect& row, const std::vector<char>* area, bool all, bool active,
                            const char* letter) {
  p.setPen(controlPen(active ? kWindowText : GetSysColor(COLOR_GRAYTEXT)));
  textAt(p, QString::fromLatin1(letter), row.left - 5, row.bottom, Qt::AlignRight);
  fillRect(p, row, active ? windowColour_ : GetSysColor(COLOR_BTNFACE));
  const auto g = shadeGeometry(row.width(), n_);
  if (active && g && area) {
    // Visits every shade instead of stepping, so a single selected shade is considered even when
    // there are more shades than pixels.
    for (int i = 0; i < n_; ++i) {
      const bool in = all || (std::size_t(i) < area->size() && (*area)[std::size_t(i)] == 1);
      // The clipboard row leaves shades outside the area untouched, while the other rows paint
      // them in the window colour. The test compares addresses, so the caller must pass clip_
      // itself, not a copy.
      if (!in && area == &clip_) continue;
      const auto [x1, x2] = g->span(i, 1);
      // Four lines in the ten-pixel row leave three pixels free above and below.
      for (int y = row.top + 3; y <= row.top + 6; ++y)
        line(p, in ? 0u : windowColour_, row.left + x1, y, row.left + x2, y);
    }
  }
  drawEdge(p, {row.left - 2, row.top, row.right + 2, row.bottom}, EDGE_SUNKEN);
}

void CTintwellCtl::paintRows(QPainter& p) {
  const QFont before = p.font();
  paintRow(p, layout_.protectRow, &protect_, protectAll_, protectOn_ && enable_ && !virtual_, "P");
  paintRow(p, layout_.markRow, &mark_, markAll_, markOn_ && enable_, "M");
  // Must come before the next two statements, which read clip_ and clipHasContent_. A disabled
  // control does not reload, as its row is painted inactive anyway.
  if (reloadClip_ && enable_) reloadClipboard();
  const bool clip = clipHasContent_ && enable_;
  paintRow(p, layout_.clipboardRow, clip_.empty() ? nullptr : &clip_, false, clip, "C");
  p.setFont(before);
}

}  // namespace veyra::controls::tintwell
