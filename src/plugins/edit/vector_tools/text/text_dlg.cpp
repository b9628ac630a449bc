// The text tool's page: the tool's font state and the object's text and frame.
#include "text_dlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

#include "framework/handler_catch.h"
#include "plugins/edit/vector_tools/shapes/shape_tool.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "text_layout.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/fields/dimension_field.h"
#include "vector_text.h"

namespace veyra::vector_tools {

using fields::CDimensionField;

namespace {

// The B button stands for exactly 700; the font dialog can put other weights into font_, which
// showStyle() shows as not bold.
constexpr std::int32_t kBold = 700, kNormal = 400;
constexpr std::uint8_t kAntiAliased = 4, kNotAntiAliased = 3;

}  // namespace

// The order matters: build() creates and connects the controls, initFont() needs the anti-alias
// box, and the last call fills the page from the object. Nothing here calls apply(), so opening
// the page does not restyle a run.
CTextDlg::CTextDlg(CVectorText& text, double resX, double resY) : CEditPlugInDlg(kTemplate), text_(text) {
  setObjectName(QString::number(kTemplate));
  build(resX, resY);
  initFont();
  UpdateParameterFromPlugin(false);
}

// The object names are the control ids that field() and button() search by. Signals are connected
// before the first values are written, so from the constructor on the handlers depend on writing_
// to tell the user's edits from the page's own.
void CTextDlg::build(double resX, double resY) {
  auto* form = new QFormLayout(this);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("242"));
  form->addRow(tr("Text"), edit_);
  // The handler outlives this call, so it captures the field and the setter by value. Edits made
  // here pass true to the setter, while the object notifications further down pass false.
  const auto dimension = [&](int id, double res, const QString& label, void (CVectorText::*setter)(double, bool)) {
    auto* f = new CDimensionField(this);
    f->setObjectName(QString::number(id));
    f->SetRes(res);
    form->addRow(label, f);
    connect(f, &CDimensionField::changed, this, [this, f, setter] {
      if (!writing_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { (text_.*setter)(f->GetMm(), true); });
    });
    return f;
  };
  x_ = dimension(263, resX, tr("X"), &CVectorText::SetPosX);
  y_ = dimension(264, resY, tr("Y"), &CVectorText::SetPosY);
  w_ = dimension(265, resX, tr("Width"), &CVectorText::SetWidth);
  h_ = dimension(266, resY, tr("Height"), &CVectorText::SetHeight);
  angle_ = new controls::angle_pulldown::CAnglePulldownCtrl(this);
  angle_->setObjectName(QStringLiteral("267"));
  form->addRow(tr("Angle"), angle_);
  const auto box = [&](int id, const QString& label) {
    auto* c = new QCheckBox(label, this);
    c->setObjectName(QString::number(id));
    form->addRow(c);
    return c;
  };
  frameMode_ = box(208, tr("Frame"));
  antiAlias_ = box(236, tr("Anti-aliased"));
  auto* row = new QHBoxLayout;
  const auto push = [&](int id, const QString& label, bool checkable) {
    auto* b = new QPushButton(label, this);
    b->setObjectName(QString::number(id));
    b->setCheckable(checkable);
    row->addWidget(b);
    return b;
  };
  fontButton_ = push(238, tr("Font..."), false);
  bold_ = push(239, tr("B"), true);
  italic_ = push(240, tr("I"), true);
  underline_ = push(241, tr("U"), true);
  // The index is also the alignment value: 0 left, 1 centre, 2 right, with ids 231 to 233.
  for (int i = 0; i < 3; ++i) align_[i] = push(231 + i, QStringList{tr("Left"), tr("Centre"), tr("Right")}[i], true);
  form->addRow(row);

  connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
    if (!writing_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { text_.SetText(edit_->toPlainText()); });
  });
  connect(frameMode_, &QCheckBox::toggled, this, [this](bool on) {
    if (!writing_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { frameModeToggled(on); });
  });
  connect(antiAlias_, &QCheckBox::toggled, this, [this](bool on) {
    if (writing_) return;
    font_.quality = on ? kAntiAliased : kNotAntiAliased;
    apply();
  });
  connect(bold_, &QPushButton::toggled, this, [this](bool on) {
    if (writing_) return;
    font_.weight = on ? kBold : kNormal;
    apply();
  });
  connect(italic_, &QPushButton::toggled, this, [this](bool on) {
    if (writing_) return;
    font_.italic = on;
    apply();
  });
  connect(underline_, &QPushButton::toggled, this, [this](bool on) {
    if (writing_) return;
    font_.underline = on;
    apply();
  });
  // These listen to clicked, which setChecked() does not emit, so no writing_ test is needed. A
  // click on the button already down would release it; showStyle() presses it again, so exactly
  // one stays down.
  for (int i = 0; i < 3; ++i)
    connect(align_[i], &QPushButton::clicked, this, [this, i] {
      alignment_ = i;
      showStyle();
      apply();
    });
  connect(fontButton_, &QPushButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      bool ok = false;
      const QFont chosen =
          QFontDialog::getFont(&ok, FontFromRecord(font_), this, tr("Font"), QFontDialog::ScalableFonts);
      // Sizes are whole tenths of a point: 10.5 points becomes 105. A cancelled dialog leaves ok
      // false and changes nothing.
      if (ok) TakeChosenFont(chosen, int(std::lround(chosen.pointSizeF() * 10)));
    });
  });
  // Both signals take the same path; only the last argument, handed on to SetAngle(), tells them
  // apart.
  angle_->angleChange().connect([this](double a) { angleEntered(a, false); });
  angle_->angleChanged().connect([this](double a) { angleEntered(a, true); });
}

template <class F>
void CTextDlg::writing(F&& f) {
  // The earlier value is put back rather than false, so a nested call does not end the outer one's
  // protection. The controls still emit their signals meanwhile; the handlers just return.
  const bool was = writing_;
  writing_ = true;
  f();
  writing_ = was;
}

// The tool's face and size, "Arial" at 18 points until one is chosen; the object keeps the
// size shown, so the first text is not drawn at size 0.
void CTextDlg::initFont() {
  QString face = text_.fontName();
  if (face.isEmpty()) face = QStringLiteral("Arial");
  int size = text_.fontSize();
  // Sizes are in tenths, so anything below one point counts as unset: 9 becomes 180, 10 stays.
  if (size <= 9) size = 180;
  text_.setToolFont(face, size);
  font_ = FontRecord{};
  font_.height = FontRecordHeight(size);
  font_.weight = kNormal;
  SetFontRecordFace(font_, face);
  font_.quality = kAntiAliased;
  // Keeps the box in step with the quality set just above, without its handler running apply().
  writing([&] { antiAlias_->setChecked(true); });
  showStyle();
}

// Brings the buttons in line with font_ and alignment_. The anti-alias box is not covered; callers
// that change the quality set it themselves.
void CTextDlg::showStyle() {
  writing([&] {
    bold_->setChecked(font_.weight == kBold);
    italic_->setChecked(font_.italic != 0);
    underline_->setChecked(font_.underline != 0);
    for (int i = 0; i < 3; ++i) align_[i]->setChecked(i == alignment_);
  });
}

bool CTextDlg::antiAlias() const { return antiAlias_->isChecked(); }
bool CTextDlg::frameMode() const { return frameMode_->isChecked(); }

// Passes nothing along, so callers update font_ or alignment_ before calling it.
void CTextDlg::apply() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { text_.ApplyToolState(); });
}

void CTextDlg::TakeChosenFont(const QFont& chosen, int tenths) {
  if (tenths == 0) tenths = 100;
  const QString face = chosen.family();
  text_.setToolFont(face, tenths);
  SetFontRecordFace(font_, face);
  font_.height = FontRecordHeight(tenths);
  font_.weight = chosen.weight();
  font_.italic = chosen.italic();
  font_.underline = chosen.underline();
  font_.strikeOut = chosen.strikeOut();
  // The quality comes from the page's box, not from the font chosen in the dialog.
  font_.quality = antiAlias() ? kAntiAliased : kNotAntiAliased;
  // The buttons change with their handlers muted, so the whole choice reaches the object through
  // the single apply() below instead of one for each changed button.
  showStyle();
  apply();
}

// Goes from run to page only: there is no apply(), so showing a run does not write it back.
void CTextDlg::ShowRunState(const FontRecord& f, int alignment, bool antiAlias, bool frameMode) {
  font_ = f;
  alignment_ = alignment;
  showStyle();
  writing([&] {
    antiAlias_->setChecked(antiAlias);
    frameMode_->setChecked(frameMode);
  });
}

// Clears only what the page shows, since the handlers are muted. Callers that want the object's
// frame at zero set that themselves.
void CTextDlg::zeroFrame() {
  writing([&] {
    for (CDimensionField* f : {x_, y_, w_, h_}) f->SetMm(0);
    angle_->SetAngle(0);
  });
}

void CTextDlg::frameModeToggled(bool on) {
  if (!on) zeroFrame();
  for (QWidget* w : std::initializer_list<QWidget*>{x_, y_, w_, h_, angle_}) w->setEnabled(on);
  text_.SetFrameMode(on);
}

// X and Y can be edited only at angle 0, the one case in which OnObjectChangedImpl() also derives
// a position.
void CTextDlg::angleEntered(double degrees, bool final) {
  if (writing_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const double a = WrapAngle(degrees);
    x_->setEnabled(a == 0);
    y_->setEnabled(a == 0);
    // The wrapped angle is written back only if it differs, and muted, so that the control's own
    // signal does not enter here again.
    if (a != degrees) writing([&] { angle_->SetAngle(a); });
    text_.SetAngle(a, true, final);
  });
}

void CTextDlg::UpdateParameterFromPlugin(bool) {
  const TextFrame f = text_.frame();
  writing([&] {
    x_->SetMm(f.x), y_->SetMm(f.y), w_->SetMm(f.width), h_->SetMm(f.height);
    // setPlainText() moves the cursor to the start and drops the undo history, so text that
    // already matches is left alone.
    if (edit_->toPlainText() != text_.text()) edit_->setPlainText(text_.text());
    frameMode_->setChecked(text_.frameMode());
    angle_->SetAngle(f.angle);
  });
  x_->setEnabled(f.angle == 0);
  y_->setEnabled(f.angle == 0);
}

void CTextDlg::OnObjectReadyImpl(QTransform* t, QPointF* p, unsigned int n) { OnObjectChangedImpl(t, p, n); }

// Turns the dragged corners into the frame's fields, then hands those values to the object.
// Without frame mode the points are ignored; without points the page and the object's frame both
// go to zero.
void CTextDlg::OnObjectChangedImpl(QTransform* transform, QPointF* points, unsigned int count) {
  if (!frameMode()) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (count == 0 || !points) {
      zeroFrame();
      text_.SetPosX(0, false), text_.SetPosY(0, false), text_.SetWidth(0, false), text_.SetHeight(0, false);
      text_.SetAngle(0, false, false);
      return;
    }
    const double angle = text_.frame().angle;
    writing([&] { angle_->SetAngle(angle); });
    x_->setEnabled(angle == 0);
    y_->setEnabled(angle == 0);
    QPolygonF corners;
    for (unsigned int i = 0; i < count; ++i) corners << points[i];
    // Turned back upright first, because the bounding box of rotated corners has the wrong sides:
    // a 40 by 20 frame at 90 degrees spans 20 by 40, and turning it back gives 40 by 20 again.
    if (angle != 0) corners = QTransform().rotate(-angle).map(corners);
    if (transform) corners = transform->map(corners);
    const QRectF box = corners.boundingRect();
    writing([&] {
      w_->SetMm(box.width()), h_->SetMm(box.height());
      // The corners were turned about the origin, not about the frame, so left and top are the
      // frame's position only at angle 0.
      if (angle == 0) x_->SetMm(box.left()), y_->SetMm(box.top());
    });
    // Read back from the fields, so the object gets what the page holds.
    text_.SetWidth(w_->GetMm(), false);
    text_.SetHeight(h_->GetMm(), false);
    if (angle == 0) text_.SetPosX(x_->GetMm(), false), text_.SetPosY(y_->GetMm(), false);
  });
}

void CTextDlg::OnObjectAbortedImpl() {
  if (!frameMode()) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The angle returns to 0 below, so the position may be edited again.
    x_->setEnabled(true), y_->setEnabled(true), angle_->setEnabled(true);
    zeroFrame();
    text_.SetPosX(0, false), text_.SetPosY(0, false), text_.SetWidth(0, false), text_.SetHeight(0, false);
    text_.SetAngle(0, false, false);
  });
}

// Covers the four dimension fields only; any other id gives null.
CDimensionField* CTextDlg::field(int id) const {
  for (CDimensionField* f : {x_, y_, w_, h_})
    if (f->objectName().toInt() == id) return f;
  return nullptr;
}

QCheckBox* CTextDlg::check(int id) const { return id == 208 ? frameMode_ : id == 236 ? antiAlias_ : nullptr; }

QPushButton* CTextDlg::button(int id) const {
  for (QPushButton* b : {fontButton_, bold_, italic_, underline_, align_[0], align_[1], align_[2]})
    if (b->objectName().toInt() == id) return b;
  return nullptr;
}

bool CTextDlg::event(QEvent* e) {
  // The help key is tried first; events it does not consume go on to the base class.
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CEditPlugInDlg::event(e);
}

}  // namespace veyra::vector_tools
