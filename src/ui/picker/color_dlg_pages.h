#pragma once
// The two pages of the colour dialog: the hexagon charts and the numeric page.
#include <QString>

#include "color_dlg_page2.h"
#include "colour_rules.h"
#include "ui/dialogs/resizing_dialog.h"

namespace veyra::picker {

class CHexagonChart;
class CVeyraColorDialog;

inline constexpr int kColourChartId = 21087;
inline constexpr int kGreyChartId = 21088;

class CColorDlgPage1 : public dialogs::CResizingDialog {
 public:
  CColorDlgPage1(CVeyraColorDialog* dialog, QWidget* parent);
  QString GetDialogProfileEntry() const override { return QStringLiteral("WindowPlacement\\Color picker page1"); }

  // Selects the colour (XYZ, through the display) in both charts.
  void selectColour(const Xyz& xyz);
  CHexagonChart* colours() const { return colours_; }
  CHexagonChart* greys() const { return greys_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void colourClicked();
  void greyClicked();

  CVeyraColorDialog* dialog_;
  CHexagonChart* colours_;
  CHexagonChart* greys_;
};

}  // namespace veyra::picker
