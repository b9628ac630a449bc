#pragma once
// A progress bar painter over a gradient: borders, background, text with the percentage or
// the position, reverse and vertical bars, a rubber gradient that stretches with the bar, a
// snake that runs back and forth and a gradient shift for animation. CProgressCtrlX puts it
// into a widget; anything else can Draw() it into its own painter.
//
//   CProgress bar;
//   bar.SetRange(0, 200);
//   bar.SetPos(50);
//   bar.SetShowPercent(true);   // "25%"
//   bar.Draw(painter, rect);
#include <QMargins>
#include <QRegion>
#include <QString>
#include <cstdint>

#include "ui/widgets/gradient.h"

class QBrush;
class QFont;

namespace veyra::widgets {

// Bar style bits.
inline constexpr std::uint32_t PBS_VERTICAL = 0x0004;
inline constexpr std::uint32_t PBS_LEFT = 0x0010;
inline constexpr std::uint32_t PBS_RIGHT = 0x0020;
inline constexpr std::uint32_t PBS_TOP = 0x0040;
inline constexpr std::uint32_t PBS_BOTTOM = 0x0080;
inline constexpr std::uint32_t PBS_CENTER = 0x0030;
inline constexpr std::uint32_t PBS_VCENTER = 0x00C0;
inline constexpr std::uint32_t PBS_SHOW_PERCENT = 0x0100;
inline constexpr std::uint32_t PBS_SHOW_POSITION = 0x0200;
inline constexpr std::uint32_t PBS_SHOW_TEXTONLY = 0x0300;
inline constexpr std::uint32_t PBS_TIED_TEXT = 0x1000;
inline constexpr std::uint32_t PBS_RUBBER_BAR = 0x2000;
inline constexpr std::uint32_t PBS_REVERSE = 0x4000;
inline constexpr std::uint32_t PBS_SNAKE = 0x8000;

inline constexpr COLORREF kNoColour = 0xFFFFFFFFu;

class CProgress : public CGradient {
 public:
  CProgress();

  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const {
    lower = lower_;
    upper = upper_;
  }
  int SetPos(int pos);        // the previous position
  int OffsetPos(int offset);  // the previous position
  int GetPos() const { return pos_; }
  int SetStep(int step);  // the previous step
  int GetStep() const { return step_; }
  int StepIt() { return OffsetPos(step_); }

  // Brushes are not owned; null returns to the gradient or the colour.
  void SetBarBrush(const QBrush* brush) { barBrush_ = brush; }
  const QBrush* GetBarBrush() const { return barBrush_; }
  void SetBkColor(COLORREF colour) { bkColour_ = colour; }  // kNoColour: the content shows through
  COLORREF GetBkColor() const { return bkColour_; }
  void SetBkBrush(const QBrush* brush) { bkBrush_ = brush; }
  const QBrush* GetBkBrush() const { return bkBrush_; }
  void SetTextColor(COLORREF onBar, COLORREF onBackground = kNoColour);
  COLORREF GetTextColor() const { return textOnBar_; }
  COLORREF GetTextColorOnBk() const { return textOnBk_; }

  void SetShowPercent(bool on) { SetTextFormat(on ? QStringLiteral("%d%%") : QString(), on ? PBS_SHOW_PERCENT : 0); }
  bool GetShowPercent() const { return (GetBarStyle() & PBS_SHOW_TEXTONLY) == PBS_SHOW_PERCENT; }
  void SetTextAlign(std::uint32_t align) { ModifyBarStyle(PBS_CENTER | PBS_VCENTER, align & 0x00F0); }
  std::uint32_t GetTextAlign() const { return GetBarStyle() & 0x00F0; }
  void HideText() { SetTextFormat(QString(), 0); }
  void SetText(const QString& text) { text_ = text; }
  const QString& GetText() const { return text_; }
  // An empty format or kind 0 hides the text; kind is PBS_SHOW_PERCENT or PBS_SHOW_POSITION.
  void SetTextFormat(const QString& format, std::uint32_t kind);

  void SetTiedText(bool on) { setStyleBit(PBS_TIED_TEXT, on); }
  bool GetTiedText() const { return GetBarStyle() & PBS_TIED_TEXT; }
  void SetRubberBar(bool on) { setStyleBit(PBS_RUBBER_BAR, on); }
  bool GetRubberBar() const { return GetBarStyle() & PBS_RUBBER_BAR; }
  void SetReverse(bool on) { setStyleBit(PBS_REVERSE, on); }
  bool GetReverse() const { return GetBarStyle() & PBS_REVERSE; }
  void SetSnake(bool on) { setStyleBit(PBS_SNAKE | PBS_RUBBER_BAR, on); }
  bool GetSnake() const { return GetBarStyle() & PBS_SNAKE; }
  void SetSnakeTail(int length) { snakeLength_ = length; }
  int GetSnakeTail() const { return snakeLength_; }
  int GetSnakeStart() const { return snakeStart_; }
  void SetBorders(const QMargins& borders) { borders_ = borders; }
  const QMargins& GetBorders() const { return borders_; }
  void SetFont(const QFont* font) { font_ = font; }  // not owned; null: the painter's font
  const QFont* GetFont() const { return font_; }

  virtual std::uint32_t GetBarStyle() const { return style_; }
  virtual void ModifyBarStyle(std::uint32_t remove, std::uint32_t add) { style_ = (style_ & ~remove) | add; }

  // Moves the gradient along the bar; an empty range keeps it at 0.
  void Animate(int step);
  void ResetAnimation() { animationOffset_ = 0; }
  int GetAnimationOffset() const { return animationOffset_; }
  // The clipping shape in the coordinates of the drawn rectangle; an empty region removes it.
  void SetShape(const QRegion& shape) { shape_ = shape; }

  // Qt paints widgets double-buffered, so every Draw() is direct.
  void Draw(QPainter& painter, const QRect& rect);

 protected:
  struct CDrawInfo {
    QPainter& painter;
    std::uint32_t style;
    QRect client;  // without the borders
    int pos, lower, upper;
  };
  virtual void DrawText(const CDrawInfo& info, const QRect& full, const QRect& bar) const;
  virtual void DrawClippedText(const CDrawInfo& info, const QRect& clip, const QString& text, const QPoint& at,
                               COLORREF colour) const;
  virtual void SetSnakePos(int value, bool relative);
  virtual QString FormatText(const QString& format, double value, std::uint32_t kind) const;
  virtual double CalcPos(std::uint32_t kind) const;
  virtual bool OnPosChanging(int, int) { return true; }
  virtual void OnPosChanged(int) {}
  void UpdatePos(int pos, bool force = false);

 private:
  void setStyleBit(std::uint32_t bits, bool on) { ModifyBarStyle(on ? 0 : bits, on ? bits : 0); }
  // The bar's part [begin, end) of the client along the bar's direction.
  QRect barPart(const CDrawInfo& info, int begin, int end) const;
  void drawBar(const CDrawInfo& info, int length, int begin, int end);

  const QBrush* barBrush_ = nullptr;
  COLORREF bkColour_;
  const QBrush* bkBrush_ = nullptr;
  COLORREF textOnBar_;
  COLORREF textOnBk_;
  int snakeStart_ = 0;
  QMargins borders_;
  QString text_;
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
  int step_ = 10;
  int animationOffset_ = 0;
  int snakeLength_ = 40;
  const QFont* font_ = nullptr;
  std::uint32_t style_ = 0x00F0;
  QRegion shape_;
};

}  // namespace veyra::widgets
