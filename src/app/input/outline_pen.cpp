/*
 * Reads colour and pen style from the cursor settings, builds a pen and strokes whatever the
 * caller's callback draws, once or twice.
 */
#include "app/input/outline_pen.h"

#include "settings/managers/cursor_manager.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::input {
namespace {

constexpr int kStippled = GCursorManager::kPenDot;

}  // namespace

OutlineLook currentOutlineLook() {
  try {
    const GCursorManager* m = GCursorManager::Instance();
    return {static_cast<unsigned int>(m->GetColor() & 0xFFFFFFu), m->GetStyle()};
  } catch (...) {
    return {};
  }
}

QPen solidPen(unsigned int colorref) {
  // Width 0 and the cosmetic flag keep the line one device pixel wide under any painter scaling.
  QPen pen(controls::qcolor(colorref & 0xFFFFFFu), 0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  pen.setCosmetic(true);
  return pen;
}

void strokeOutline(QPainter& p, const OutlineLook& look, const std::function<void()>& draw) {
  QPen pen = solidPen(look.colour);
  if (look.style == kStippled) {
    // White goes first: drawn second, it would cover the dashes.
    p.setPen(solidPen(0x00FFFFFFu));
    draw();
    pen.setDashPattern({2, 4});
  }
  p.setPen(pen);
  draw();
}

void outlineLine(QPainter& p, QPoint a, QPoint b) { controls::gdiLine(p, a.x(), a.y(), b.x(), b.y()); }

}  // namespace veyra::input
