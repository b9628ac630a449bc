/*
 * Builds the title strip and, below it, a scroll area holding the three property panes in one
 * vertical stack. The panel owns the widgets through Qt's parent links and hands out plain
 * pointers; choosing and filling a pane is left to the caller. Geometry is set by hand in place(),
 * from the constructor and on each resize.
 */
#include "property_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "qualmont_texts.h"
#include "texmap_pane.h"
#include "text_pane.h"
#include "varitint_pane.h"

namespace veyra::print::colouring_preview {

CTitleStrip::CTitleStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("107"));
  // Qt no longer clears the background, so paintEvent must fill the whole rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTitleStrip::SetTitle(const QString& title) {
  // The window title serves as storage, which Title() reads back when painting.
  setWindowTitle(title);
  update();
}

void CTitleStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
  QFont f = font();
  f.setBold(true);
  f.setPointSize(10);
  p.setFont(f);
  p.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
  // Centred vertically at any height of the strip.
  const int textHeight = QFontMetrics(f).height();
  p.drawText(QRect(4, height() / 2 - textHeight / 2, std::max(0, width() - 4), textHeight),
             Qt::AlignLeft | Qt::AlignVCenter, Title());
}

// A press only takes the mouse; the strip moves nothing.
void CTitleStrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) grabMouse();
}

void CTitleStrip::mouseReleaseEvent(QMouseEvent*) { releaseMouse(); }

CObjectPropertyPanel::CObjectPropertyPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("219"));
  title_ = new CTitleStrip(this);
  title_->SetTitle(QualmontText(kTextFirstTitle));
  scroller_ = new QScrollArea(this);
  scroller_->setFrameShape(QFrame::NoFrame);
  // The holder follows the scroll area's width, which matters because there is no horizontal
  // scroll bar.
  scroller_->setWidgetResizable(true);
  scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* holder = new QWidget(scroller_);
  auto* stack = new QVBoxLayout(holder);
  stack->setContentsMargins(0, 0, 0, 0);
  text_ = new CTextPropSheet(holder);
  varitint_ = new CVaritintPropSheet(holder);
  varitint_->setObjectName(QStringLiteral("216"));
  texMap_ = new CTexMapPropSheet(holder);
  for (QWidget* pane : {static_cast<QWidget*>(text_), static_cast<QWidget*>(varitint_), static_cast<QWidget*>(texMap_)})
    stack->addWidget(pane);
  // Takes the spare height, so a visible pane stays at the top.
  stack->addStretch(1);
  scroller_->setWidget(holder);
  place(width(), height());
}

void CObjectPropertyPanel::resizeEvent(QResizeEvent*) { place(width(), height()); }

void CObjectPropertyPanel::place(int width, int height) {
  title_->setGeometry(0, 0, width, kStripHeight);
  // Leaves a gap of 5 pixels under the strip; a panel lower than 25 pixels gives the scroll area
  // height 0.
  scroller_->setGeometry(0, kPaneTop, width, std::max(0, height - kPaneTop));
}

}  // namespace veyra::print::colouring_preview
