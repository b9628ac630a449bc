/*
 * Draws the title strip of the object property panel and lays out the panel's contents. The panel
 * makes one strip and three property sheets as its children, and a single layout routine places
 * them, both at construction and on each resize. The three sheets are given the same rectangle
 * under the strip, so they lie over one another, not side by side.
 */
#include "property_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "qualmont_texts.h"
#include "texmap_pane.h"
#include "text_pane.h"
#include "varitint_pane.h"

namespace veyra::print::qualmont {

CTitleStrip::CTitleStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("107"));
  // Qt no longer clears the background with this set, so paintEvent has to fill the whole
  // rectangle or stale pixels would show.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTitleStrip::SetTitle(const QString& title) {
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
  // A strip 24 high with text 15 high starts the text at 12 - 7 = 5. A strip narrower than the 4
  // pixel indent gets an empty rectangle, not a negative width.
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
  text_ = new CTextPropSheet(this);
  varitint_ = new CVaritintPropSheet(this);
  varitint_->setObjectName(QStringLiteral("216"));
  texMap_ = new CTexMapPropSheet(this);
  place(width(), height());
}

void CObjectPropertyPanel::resizeEvent(QResizeEvent*) { place(width(), height()); }

// A panel lower than kPaneTop gives the panes height 0, not a negative one.
void CObjectPropertyPanel::place(int width, int height) {
  title_->setGeometry(0, 0, width, kStripHeight);
  for (QWidget* pane : {static_cast<QWidget*>(text_), static_cast<QWidget*>(varitint_), static_cast<QWidget*>(texMap_)})
    pane->setGeometry(0, kPaneTop, width, std::max(0, height - kPaneTop));
}

}  // namespace veyra::print::qualmont
