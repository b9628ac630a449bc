/*
 * Shows a colour chart and a grey chart on one page and keeps both on the same colour. A click
 * comes in through a chart's callback; its handler reads the chart, hands the colour to the dialog
 * through ShowColor and then selects it in the other chart. selectColour goes the opposite way: it
 * sets both charts from an XYZ colour and does not call the dialog.
 */
#include "color_dlg_pages.h"

#include <QLayout>
#include <QVBoxLayout>

#include "color_dialog.h"
#include "framework/handler_catch.h"
#include "hexagon_chart.h"

namespace veyra::picker {

namespace {

constexpr int kHexagonPage = 21071;

// A page is a child of the tab control, not a window of its own, and shows no size grip.
void makeChild(QDialog* page) {
  page->setWindowFlags(Qt::Widget);
  page->setSizeGripEnabled(false);
}

}  // namespace

CColorDlgPage1::CColorDlgPage1(CVeyraColorDialog* dialog, QWidget* parent)
    : CResizingDialog(kHexagonPage, parent),
      dialog_(dialog),
      colours_(new CHexagonChart(this)),
      greys_(new CHexagonChart(this)) {
  makeChild(this);
  colours_->setObjectName(QString::number(kColourChartId));
  greys_->setObjectName(QString::number(kGreyChartId));
  colours_->SetPalette(nullptr);
  greys_->SetPalette(nullptr);
  colours_->SetType(CHexagonChart::kColours);
  greys_->SetType(CHexagonChart::kGreys);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(colours_, 1);
  layout->addWidget(greys_);
  colours_->clicked = [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { colourClicked(); }); };
  greys_->clicked = [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { greyClicked(); }); };
}

// A kept placement may move the page; the tab control places it again.
static void placeInTabs(QWidget* page) {
  QWidget* stack = page->parentWidget();
  if (stack && stack->layout()) stack->layout()->setGeometry(stack->contentsRect());
}

// The base class runs first, so that placeInTabs has the last word on the geometry.
void CColorDlgPage1::showEvent(QShowEvent* e) {
  CResizingDialog::showEvent(e);
  placeInTabs(this);
}

void CColorDlgPage1::selectColour(const Xyz& xyz) {
  // The packed value holds red in its low byte: 0x336699 gives red 153, green 102, blue 51.
  const unsigned long rgb = xyzToPacked(xyz);
  for (CHexagonChart* chart : {colours_, greys_})
    chart->SelectCellHexagon(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void CColorDlgPage1::colourClicked() {
  const unsigned long rgb = colours_->selectedColor();
  const Xyz xyz = packedToXyz(rgb);
  dialog_->ShowColor(xyz, emptyName(), emptyName(), 0, false, true, false, true);
  greys_->SelectCellHexagon(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void CColorDlgPage1::greyClicked() {
  double hue = 0, lightness = 0, saturation = 0;
  // The grey chart is read as hue, lightness and saturation, so the colour is packed here before
  // both uses.
  greys_->GetHLS(&hue, &lightness, &saturation);
  const unsigned long rgb = hlsToRgb(hue, lightness, saturation);
  dialog_->ShowColor(packedToXyz(rgb), emptyName(), emptyName(), 0, false, true, false, true);
  colours_->SelectCellHexagon(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

}  // namespace veyra::picker
