#pragma once
// The progress bar as a widget: the drawn bar of CProgress, repainted after every change, the
// progress-bar messages as methods of the same meaning, a snake and an animation on timers and
// the value in the tooltip.
//
//   auto* bar = new CProgressCtrlX(parent);
//   bar->SetShowPercent(true);
//   bar->RunSnake(50);  // steps every 50 ms
#include <QTimer>
#include <QWidget>
#include <utility>

#include "ui/widgets/progress.h"

namespace veyra::widgets {

struct PBRANGE {
  int iLow;
  int iHigh;
};

class CProgressCtrlX : public QWidget, public CProgress {
  // The painter's operation, then a repaint.
  template <auto operation, class... Args>
  decltype(auto) repainted(Args&&... args) {
    struct Repaint {
      QWidget* widget;
      ~Repaint() { widget->update(); }
    } repaint{this};
    return (static_cast<CProgress*>(this)->*operation)(std::forward<Args>(args)...);
  }

 public:
  explicit CProgressCtrlX(QWidget* parent = nullptr);

  void SetRange(int lower, int upper) { repainted<&CProgress::SetRange>(lower, upper); }
  int SetPos(int pos) { return repainted<&CProgress::SetPos>(pos); }
  int OffsetPos(int offset) { return repainted<&CProgress::OffsetPos>(offset); }
  int StepIt() { return OffsetPos(GetStep()); }
  void SetBarBrush(const QBrush* brush) { repainted<&CProgress::SetBarBrush>(brush); }
  void SetBkColor(COLORREF colour) { repainted<&CProgress::SetBkColor>(colour); }
  void SetBkBrush(const QBrush* brush) { repainted<&CProgress::SetBkBrush>(brush); }
  void SetTextColor(COLORREF onBar, COLORREF onBackground = kNoColour) {
    repainted<&CProgress::SetTextColor>(onBar, onBackground);
  }
  void SetText(const QString& text) { repainted<&CProgress::SetText>(text); }
  void SetBorders(const QMargins& borders) { repainted<&CProgress::SetBorders>(borders); }
  void SetFont(const QFont* font) { repainted<&CProgress::SetFont>(font); }
  void SetSnakeTail(int length) { repainted<&CProgress::SetSnakeTail>(length); }
  void SetGradientColors(COLORREF first, COLORREF second) { repainted<&CProgress::SetGradientColors>(first, second); }
  void Animate(int step) { repainted<&CProgress::Animate>(step); }
  void ResetAnimation() { repainted<&CProgress::ResetAnimation>(); }

  void ModifyBarStyle(std::uint32_t remove, std::uint32_t add) override;

  // Timer steps: the snake steps on, the animation moves the gradient by its step.
  void RunSnake(unsigned elapseMs);
  void StopSnake() { snakeTimer_.stop(); }
  void RunAnimation(unsigned elapseMs, int step);
  void StopAnimation() { animationTimer_.stop(); }

  // An empty format or kind 0 switches the tooltip off.
  void SetTooltipFormat(const QString& format, std::uint32_t kind);
  QString GetTooltipText() const { return toolTip(); }
  void HideTooltip() { SetTooltipFormat(QString(), 0); }

  // The progress-bar messages: each answers what the message answers.
  std::uint32_t OnSetRange(std::uint32_t packed);  // low word lower, high word upper
  std::uint32_t OnSetRange32(int lower, int upper);
  int OnSetPos(int pos) { return SetPos(pos); }
  int OnDeltaPos(int offset) { return OffsetPos(offset); }
  int OnSetStep(int step) { return SetStep(step); }
  int OnStepIt() { return StepIt(); }
  int OnGetRange(bool wantLower, PBRANGE* range) const;
  int OnGetPos() const { return GetPos(); }
  // A second colour of 0 gives a one-colour bar.
  std::uint32_t OnSetBarColor(COLORREF second, COLORREF first);
  std::uint32_t OnSetBkColor(COLORREF colour);
  void OnSetText(const QString& text) { SetText(text); }
  // At most maxChars characters of the text format; the count copied.
  int OnGetText(QString& out, int maxChars) const;
  int OnGetTextLength() const { return int(GetText().size()); }
  void OnSetFont(const QFont* font, bool redraw);
  const QFont* OnGetFont() const { return GetFont(); }

 protected:
  void OnPosChanged(int pos) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer snakeTimer_;
  QTimer animationTimer_;
  QString tooltipFormat_;
  std::uint32_t tooltipKind_ = 0;
  int animationStep_ = 0;
};

}  // namespace veyra::widgets
