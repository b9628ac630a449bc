/*
 * Shows the densities under the mouse in a three-column list and keeps the headers in step with
 * the display mode and the length unit. Each update packs the position, the unit and the shape
 * cursor's mask into a query, has readDensity answer it and passes the rows on to the base
 * window's fill. The headers are settled before the rows, because the mode that chooses them
 * arrives with the reading.
 */
#include "app/shell/dialogs/density_info_dialog.h"

#include <QLabel>
#include <QTreeWidget>

#include "app/shell/frame/frame_dialogs.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr int kTemplate = 229, kHelp = 1755;
constexpr int kTextColour = 54, kTextCoverage = 104, kTextDot = 148, kTextValue = 326;
constexpr char kObjectName[] = "DensityInfoDlg";

}  // namespace

CDensityInfoDlg::CDensityInfoDlg(QWidget* parent) : CInfoListDialog(kTemplate, kHelp, parent) {
  setObjectName(QLatin1String(kObjectName));
  setWindowTitle(shell::textOf(32923).section(u'\n', 1));
  marker_->setText(QStringLiteral("\u25cf"));
  list_->setHeaderLabels({shell::textOf(kTextColour), shell::textOf(kTextCoverage), shell::textOf(kTextValue)});
  showMarker(shapePaintCursor());
  spreadColumns();
}

CDensityInfoDlg* CDensityInfoDlg::of(QWidget* mainWindow, bool make) {
  return infoWindowOf<CDensityInfoDlg>(mainWindow, kObjectName, make);
}

void CDensityInfoDlg::UpdateInfo(IPattern* design, IRenderPipeline* pipeline) {
  if (!isVisible() || !design || !pipeline) return;
  DensityQuery q;
  q.design = design;
  q.pipeline = pipeline;
  q.x = posX_;
  q.y = posY_;
  q.unit = unit_;
  // q.cursor is a bare pointer, so area has to stay alive until readDensity returns. A null area
  // also hides the marker, even while a shape cursor is selected.
  const ComPtr<IArea> area = shapeCursorArea();
  q.cursor = area.Get();
  showMarker(area != nullptr);
  const DensityReading reading = readDensity(q);
  rebuildHeaders(reading.mode);
  std::vector<Row> rows;
  for (const DensityRow& r : reading.rows) rows.push_back({r.name, r.coverage, r.value});
  fill(rows);
}

// The headers follow the display (dot sizes or densities) and the length unit.
void CDensityInfoDlg::rebuildHeaders(_EDisplayMode mode) {
  // layoutUnit_ starts at -1, so the first update replaces the constructor's headers. Later
  // updates with the same mode and unit leave headers and column widths alone.
  if (mode == layoutMode_ && int(unit_) == layoutUnit_) return;
  QTreeWidgetItem* header = list_->headerItem();
  if (mode == DisplayMode_Dotsize) {
    const QString unit = lengthUnitText(unit_);
    header->setText(1, shell::textOf(kTextDot) + QStringLiteral("  %"));
    header->setText(2, shell::textOf(kTextDot) + u' ' + unit);
  } else {
    header->setText(1, shell::textOf(kTextCoverage) + QStringLiteral(" %"));
    header->setText(2, shell::textOf(kTextValue));
  }
  layoutMode_ = mode;
  layoutUnit_ = int(unit_);
  spreadColumns();
}

}  // namespace veyra::app::shelldialogs
