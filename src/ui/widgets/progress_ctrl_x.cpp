#include "progress_ctrl_x.h"

#include <QPainter>
#include <algorithm>

namespace veyra::widgets {

CProgressCtrlX::CProgressCtrlX(QWidget* parent) : QWidget(parent) {
  connect(&snakeTimer_, &QTimer::timeout, this, [this] { StepIt(); });
  connect(&animationTimer_, &QTimer::timeout, this, [this] { Animate(animationStep_); });
}

void CProgressCtrlX::ModifyBarStyle(std::uint32_t remove, std::uint32_t add) {
  CProgress::ModifyBarStyle(remove, add);
  update();
}

void CProgressCtrlX::RunSnake(unsigned elapseMs) { snakeTimer_.start(int(elapseMs)); }

void CProgressCtrlX::RunAnimation(unsigned elapseMs, int step) {
  animationStep_ = step;
  animationTimer_.start(int(elapseMs));
}

void CProgressCtrlX::SetTooltipFormat(const QString& format, std::uint32_t kind) {
  tooltipFormat_ = format;
  tooltipKind_ = kind & PBS_SHOW_TEXTONLY;
  if (tooltipFormat_.isEmpty() || tooltipKind_ == 0)
    setToolTip(QString());
  else
    setToolTip(FormatText(tooltipFormat_, CalcPos(tooltipKind_), tooltipKind_));
}

void CProgressCtrlX::OnPosChanged(int) {
  if (tooltipFormat_.isEmpty() || tooltipKind_ == 0) return;
  const QString text = FormatText(tooltipFormat_, CalcPos(tooltipKind_), tooltipKind_);
  if (!text.isEmpty()) setToolTip(text);
}

std::uint32_t CProgressCtrlX::OnSetRange(std::uint32_t packed) {
  return OnSetRange32(int(packed & 0xFFFF), int(packed >> 16 & 0xFFFF));
}

std::uint32_t CProgressCtrlX::OnSetRange32(int lower, int upper) {
  int oldLower = 0, oldUpper = 0;
  GetRange(oldLower, oldUpper);
  SetRange(lower, upper);
  return std::uint32_t(oldUpper & 0xFFFF) << 16 | std::uint32_t(oldLower & 0xFFFF);
}

int CProgressCtrlX::OnGetRange(bool wantLower, PBRANGE* range) const {
  int lower = 0, upper = 0;
  GetRange(lower, upper);
  if (range) *range = {lower, upper};
  return wantLower ? lower : upper;
}

std::uint32_t CProgressCtrlX::OnSetBarColor(COLORREF second, COLORREF first) {
  SetGradientColors(first, second ? second : first);
  return 0xFF000000u;
}

std::uint32_t CProgressCtrlX::OnSetBkColor(COLORREF colour) {
  SetBkColor(colour);
  return 0xFF000000u;
}

int CProgressCtrlX::OnGetText(QString& out, int maxChars) const {
  const int count = std::clamp(int(GetText().size()), 0, std::max(maxChars, 0));
  out = GetText().left(count);
  return count;
}

void CProgressCtrlX::OnSetFont(const QFont* font, bool redraw) {
  CProgress::SetFont(font);
  if (redraw) repaint();
}

void CProgressCtrlX::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter, rect());
}

}  // namespace veyra::widgets
