#include "app/shell/dialogs/density_info_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/shell/frame/frame_dialogs.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "platform/log_hook.h"
#include "services/presker/service_registry.h"
#include "settings/managers/cursor_manager.h"
#include "ui/dialogs/help_context.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr int kTemplate = 229, kHelp = 1755, kMinimumWidthUnits = 140;
constexpr int kTextColour = 54, kTextCoverage = 104, kTextDot = 148, kTextValue = 326;
constexpr char kObjectName[] = "DensityInfoDlg";

bool shapeCursor() {
  const GCursorManager* cursors = GCursorManager::Instance();
  return cursors && cursors->GetCursorType() == CursorType_Shape;
}

// The shape paint cursor's mask, or null: then the values are read at one position.
ComPtr<IArea> cursorArea() {
  if (!shapeCursor()) return nullptr;
  ComPtr<IBrushletMgr> brushes;
  DllGetBrushletMgr(brushes.ReleaseAndGetAddressOf());
  ComPtr<IArea> area;
  if (brushes && SUCCEEDED(brushes->GetCursorArea(PixmapType_L08Expanded, area.ReleaseAndGetAddressOf())) && area)
    return area;
  static bool told = false;
  if (!std::exchange(told, true))
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: the paint cursor has no area; densities are read at one position."));
  return nullptr;
}

}  // namespace

CDensityInfoDlg::CDensityInfoDlg(QWidget* parent)
    : CVeyraCenteredResizingDialog(kTemplate, parent),
      list_(new QTreeWidget(this)),
      x_(new QLabel(this)),
      y_(new QLabel(this)),
      marker_(new QLabel(QStringLiteral("\u25cf"), this)),
      units_(this, [this] { unit_ = units_.GetLengthUnit(); }) {
  setObjectName(QLatin1String(kObjectName));
  setWindowTitle(shell::textOf(32923).section(u'\n', 1));
  setAttribute(Qt::WA_ShowWithoutActivating);
  list_->setRootIsDecorated(false);
  list_->setColumnCount(3);
  list_->setHeaderLabels({shell::textOf(kTextColour), shell::textOf(kTextCoverage), shell::textOf(kTextValue)});
  list_->header()->setStretchLastSection(false);
  list_->header()->setDefaultAlignment(Qt::AlignCenter);
  auto* positions = new QHBoxLayout;
  positions->addWidget(x_);
  positions->addWidget(y_);
  positions->addStretch();
  positions->addWidget(marker_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(positions);
  layout->addWidget(list_);
  unit_ = units_.GetLengthUnit();
  setMinimumWidth(dialogs::dialogUnitsX(this, kMinimumWidthUnits));
  showMarker(shapeCursor());
  spreadColumns();
}

CDensityInfoDlg* CDensityInfoDlg::of(QWidget* mainWindow, bool make) {
  if (!mainWindow) return nullptr;
  auto* dialog = mainWindow->findChild<CDensityInfoDlg*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
  if (!dialog && make) dialog = new CDensityInfoDlg(mainWindow);
  return dialog;
}

void CDensityInfoDlg::SetPositionX(const QString& text, int x) {
  posX_ = x;
  x_->setText(u' ' + text);
}

void CDensityInfoDlg::SetPositionY(const QString& text, int y) {
  posY_ = y;
  y_->setText(u' ' + text);
}

QString CDensityInfoDlg::positionText(bool y) const { return (y ? y_ : x_)->text(); }

void CDensityInfoDlg::ShowNoData(const QString& text) {
  list_->clear();
  auto* item = new QTreeWidgetItem(list_);
  item->setText(0, text);
}

void CDensityInfoDlg::UpdateInfo(IPattern* design, IRenderPipeline* pipeline) {
  if (!isVisible() || !design || !pipeline) return;
  DensityQuery q;
  q.design = design;
  q.pipeline = pipeline;
  q.x = posX_;
  q.y = posY_;
  q.unit = unit_;
  const ComPtr<IArea> area = cursorArea();
  q.cursor = area.Get();
  showMarker(area != nullptr);
  const DensityReading reading = readDensity(q);
  rebuildHeaders(reading.mode);
  fill(reading.rows);
}

// Only a change of the row count empties the list; otherwise the rows are written in place.
void CDensityInfoDlg::fill(const std::vector<DensityRow>& rows) {
  if (list_->topLevelItemCount() != int(rows.size())) {
    list_->clear();
    for (std::size_t i = 0; i < rows.size(); ++i) new QTreeWidgetItem(list_);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(int(i));
    item->setText(0, rows[i].name);
    item->setText(1, rows[i].coverage);
    item->setText(2, rows[i].value);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
  }
}

// The headers follow the display (dot sizes or densities) and the length unit.
void CDensityInfoDlg::rebuildHeaders(_EDisplayMode mode) {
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

void CDensityInfoDlg::spreadColumns() {
  const int width = list_->viewport()->width(), n = list_->columnCount();
  for (int i = 0; i < n; ++i) list_->setColumnWidth(i, spreadColumn(width, n, i));
}

void CDensityInfoDlg::showMarker(bool shape) { marker_->setVisible(shape); }

bool CDensityInfoDlg::event(QEvent* e) { return dialogs::handleHelpKey(e, kHelp) || CVeyraCenteredResizingDialog::event(e); }

void CDensityInfoDlg::resizeEvent(QResizeEvent* e) {
  CVeyraCenteredResizingDialog::resizeEvent(e);
  if (!isMinimized()) spreadColumns();
}

}  // namespace veyra::app::shelldialogs
