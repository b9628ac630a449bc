/*
 * Supplies the common body of the cursor information windows: position texts, a marker and a
 * three-column list, plus the lookup of the shape cursor's mask. Callers set the position first,
 * which stores the numbers and notifies the derived window, and the derived window later passes
 * finished rows to fill. Column widths are recomputed whenever the list's viewport is resized.
 */
#include "app/shell/dialogs/info_list_dialog.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/shell/dialogs/density_info.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/cursor_manager.h"
#include "ui/dialogs/help_context.h"

namespace veyra::app::shelldialogs {
namespace {
constexpr int kMinimumWidthUnits = 140;
}

bool shapePaintCursor() {
  const GCursorManager* cursors = GCursorManager::Instance();
  return cursors && cursors->GetCursorType() == CursorType_Shape;
}

ComPtr<IArea> shapeCursorArea() {
  if (!shapePaintCursor()) return nullptr;
  ComPtr<IBrushletMgr> brushes;
  DllGetBrushletMgr(brushes.ReleaseAndGetAddressOf());
  ComPtr<IArea> area;
  // A mask is returned only if the manager exists, the call succeeds and the area is not null;
  // every other outcome falls through to the log line.
  if (brushes && SUCCEEDED(brushes->GetCursorArea(PixmapType_L08Expanded, area.ReleaseAndGetAddressOf())) && area)
    return area;
  // This runs on each update of the density window, so the message is logged once per process
  // rather than at every mouse move.
  static bool told = false;
  if (!std::exchange(told, true))
    VEYRA_LOG(LogLevel::Info,
              QStringLiteral("Info: the paint cursor has no area; the cursor windows read one position."));
  return nullptr;
}

CInfoListDialog::CInfoListDialog(int templateId, int helpContext, QWidget* parent)
    : CVeyraCenteredResizingDialog(templateId, parent),
      list_(new QTreeWidget(this)),
      x_(new QLabel(this)),
      y_(new QLabel(this)),
      marker_(new QLabel(this)),
      units_(this, [this] { unit_ = units_.GetLengthUnit(); }),
      help_(helpContext) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  list_->setRootIsDecorated(false);
  list_->setColumnCount(3);
  // A stretched last section would override the width that spreadColumns gives the third column.
  list_->header()->setStretchLastSection(false);
  list_->header()->setDefaultAlignment(Qt::AlignCenter);
  list_->viewport()->installEventFilter(this);
  auto* positions = new QHBoxLayout;
  positions->addWidget(x_);
  positions->addWidget(y_);
  positions->addStretch();
  positions->addWidget(marker_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(positions);
  layout->addWidget(list_);
  // Replaces the default of millimetres with the current unit; the callback passed to units_
  // renews it later.
  unit_ = units_.GetLengthUnit();
  setMinimumWidth(dialogs::dialogUnitsX(this, kMinimumWidthUnits));
}

void CInfoListDialog::SetPositionX(const QString& text, int x) {
  posX_ = x;
  x_->setText(u' ' + text);
  // Comes after the store, so an override sees the new x. When x and y are set in turn, the first
  // call still sees the old y.
  positionChanged();
}

void CInfoListDialog::SetPositionY(const QString& text, int y) {
  posY_ = y;
  y_->setText(u' ' + text);
  positionChanged();
}

// The text includes the leading space that the setters add.
QString CInfoListDialog::positionText(bool y) const { return (y ? y_ : x_)->text(); }

void CInfoListDialog::ShowNoData(const QString& text) {
  list_->clear();
  auto* item = new QTreeWidgetItem(list_);
  item->setText(0, text);
}

void CInfoListDialog::fill(const std::vector<Row>& rows) {
  // Writing in place keeps the selection and scroll position while the mouse moves. The single row
  // left by ShowNoData may be reused too, since all three columns are overwritten below.
  if (list_->topLevelItemCount() != int(rows.size())) {
    list_->clear();
    for (std::size_t i = 0; i < rows.size(); ++i) new QTreeWidgetItem(list_);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(int(i));
    for (int c = 0; c < 3; ++c) item->setText(c, rows[i][std::size_t(c)]);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
  }
}

void CInfoListDialog::spreadColumns() {
  const int width = list_->viewport()->width(), n = list_->columnCount();
  // The widths add up to the full width without a gap: 200 pixels over 3 columns give 66, 67 and
  // 67.
  for (int i = 0; i < n; ++i) list_->setColumnWidth(i, spreadColumn(width, n, i));
}

void CInfoListDialog::showMarker(bool on) { marker_->setVisible(on); }

bool CInfoListDialog::event(QEvent* e) {
  return dialogs::handleHelpKey(e, help_) || CVeyraCenteredResizingDialog::event(e);
}

bool CInfoListDialog::eventFilter(QObject* watched, QEvent* e) {
  // The event is only observed here; the base class decides whether it goes on to the viewport.
  if (watched == list_->viewport() && e->type() == QEvent::Resize && !isMinimized()) spreadColumns();
  return CVeyraCenteredResizingDialog::eventFilter(watched, e);
}

}  // namespace veyra::app::shelldialogs
