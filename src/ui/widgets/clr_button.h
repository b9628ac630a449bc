#pragma once
// A push button drawn in the caller's colours: text, face, and face while disabled, with a
// 3-D frame in the system's 3-D colours and optionally bold text.
//
//   auto* ok = new CClrButton(tr("OK"), dialog);
//   ok->SetColour(0x000000, 0x80FFFF);  // black on light yellow
#include <QPushButton>

#include "platform/sys_colors.h"

namespace veyra::widgets {

// Item state bits of a drawn button.
inline constexpr unsigned ODS_SELECTED = 0x0001;  // pressed
inline constexpr unsigned ODS_DISABLED = 0x0004;
inline constexpr unsigned ODS_FOCUS = 0x0010;
inline constexpr unsigned ODS_DEFAULT = 0x0020;

class CClrButton : public QPushButton {
 public:
  explicit CClrButton(const QString& text = QString(), QWidget* parent = nullptr);
  ~CClrButton() override;

  // The disabled face becomes the system's button face again.
  void SetColour(COLORREF text, COLORREF face);
  void SetColour(COLORREF text, COLORREF face, COLORREF disabled);
  void SetColor(COLORREF text, COLORREF face) { SetColour(text, face); }
  void SetColor(COLORREF text, COLORREF face, COLORREF disabled) { SetColour(text, face, disabled); }
  void ResetColour();
  void SetTextBold(bool bold);

  COLORREF GetTextColour() const { return text_; }
  COLORREF GetFaceColour() const { return face_; }
  COLORREF GetDisabledColour() const { return disabled_; }

  // Draws the button into rect for the ODS_ state bits.
  void DrawItem(QPainter& painter, const QRect& rect, unsigned state) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Style bits: 4 a black outer line, 2 a raised edge, 1 a pressed edge.
  void DrawFrame(QPainter& painter, QRect rect, int style) const;
  void DrawFilledRect(QPainter& painter, const QRect& rect, COLORREF colour) const;
  // From (x1, y1) up to, not including, (x2, y2).
  void DrawLine(QPainter& painter, int x1, int y1, int x2, int y2, COLORREF colour) const;
  void DrawButtonText(QPainter& painter, const QRect& rect, const QString& text, COLORREF colour) const;

 private:
  COLORREF text_;
  COLORREF face_;
  COLORREF disabled_;
  COLORREF light_;
  COLORREF highlight_;
  COLORREF shadow_;
  COLORREF darkShadow_;
  bool bold_ = false;
};

}  // namespace veyra::widgets
