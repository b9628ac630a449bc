/*
 * Builds a menu from painted swatch widgets, each wrapped in a widget action that carries the
 * item's id. The menu keeps ids and texts in two parallel lists, and a swatch looks its text up
 * there by id whenever it paints. Releasing the mouse on a swatch triggers its action and closes
 * the menu.
 */
#include "ui/widgets/veyra_color_menu.h"

#include <QPainter>
#include <QWidgetAction>
#include <algorithm>

namespace veyra::widgets {
namespace {

// COLORREF keeps red in the lowest byte: 0x336699 is red 0x99, green 0x66, blue 0x33.
QColor qColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// One swatch; framed in the inverse colour while the pointer is on it.
class Swatch : public QWidget {
 public:
  Swatch(CVeyraColorMenu* menu, QWidgetAction* action, unsigned int id, COLORREF colour, const QString& text)
      : menu_(menu), action_(action), id_(id), colour_(colour) {
    // 150 wide, or wider where this desktop's menu font needs it for the whole text; the menu
    // gives every swatch the width of the widest.
    setFixedHeight(30);
    // Left margin 15, right margin 10: a text 140 wide needs 165, one 100 wide stays at 150.
    setMinimumWidth(std::max(150, 15 + fontMetrics().horizontalAdvance(text) + 10));
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), qColor(colour_));
    if (underMouse()) {
      p.setPen(qColor(colour_ ^ 0xFFFFFF));
      // A one-pixel outline is drawn one pixel beyond the rectangle at the right and bottom, so it
      // is shrunk to stay visible.
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setPen(whiteTextOn(colour_) ? Qt::white : Qt::black);
    p.drawText(QRect(15, 5, width() - 15, height() - 5), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               menu_->textOf(id_));
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void mouseReleaseEvent(QMouseEvent*) override {
    // The swatch takes the mouse event itself, so the menu must be triggered and closed from here.
    action_->trigger();
    menu_->close();
  }

 private:
  CVeyraColorMenu* menu_;
  QWidgetAction* action_;
  unsigned int id_;
  COLORREF colour_;
};

}  // namespace

// The weights add up to 100: grey 128 gives exactly 12800 and still takes white, grey 129 gives
// 12900 and takes black.
bool whiteTextOn(COLORREF c) { return 30 * (c & 0xFF) + 59 * ((c >> 8) & 0xFF) + 11 * ((c >> 16) & 0xFF) <= 12800; }

QString CVeyraColorMenu::textOf(unsigned int id) const {
  const auto at = std::find(ids_.begin(), ids_.end(), id);
  return at == ids_.end() ? QString() : texts_.value(qsizetype(at - ids_.begin()));
}

void CVeyraColorMenu::AppendColorMenuItem(unsigned int id, COLORREF colour, const QString& text) {
  InsertColorMenuItem(unsigned(ids_.size()), id, colour, text);
}

void CVeyraColorMenu::InsertColorMenuItem(unsigned int position, unsigned int id, COLORREF colour,
                                          const QString& text) {
  // A position past the end appends.
  const qsizetype at = std::min<qsizetype>(position, qsizetype(ids_.size()));
  auto* action = new QWidgetAction(this);
  action->setData(id);
  action->setDefaultWidget(new Swatch(this, action, id, colour, text));
  const QList<QAction*> present = actions();
  // The same index serves the actions and both lists, so the menu must hold no actions added in
  // another way.
  insertAction(at < present.size() ? present[at] : nullptr, action);
  texts_.insert(at, text);
  ids_.insert(ids_.begin() + at, id);
}

}  // namespace veyra::widgets
