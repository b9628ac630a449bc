/*
 * Shows the rasters stored for a machine or a device kind, optionally for one screen, and lets the
 * user pick, add, change, delete, import and export them. The list is a copy of the store: each
 * change goes to the database first, then fillList reads everything again and selectCurrent finds
 * the raster in its new place. rows_ holds the stored values in the order of the list rows, and
 * current_ holds the raster that the buttons and the caller work on. keys_ links each visible
 * column to its sort key, its heading and its cell text. Signals of the list are blocked during
 * refills, so the methods that change the selection set the buttons themselves.
 */
#include "ui/selection/raster_list_dlg.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/catching.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/user_messages.h"
#include "ui/selection/machine_dialogs.h"
#include "ui/selection/raster_entry_dlg.h"
#include "ui/selection/selection_run.h"
#include "ui/selection/selection_settings.h"
#include "ui/selection/selection_texts.h"

namespace veyra::selection {
namespace {

constexpr int kRasterListTemplate = 206, kListId = 222, kHelpTopic = 1754;
constexpr int kInch = 2;
// The second button is No, so pressing Enter at once changes and deletes nothing.
constexpr unsigned int kYesNoSecondDefault = MB_YESNO | MB_DEFBUTTON2;  // 260
constexpr int kQuestionModify = 58, kQuestionDelete = 59, kQuestionDeleteMachine = 65;
constexpr int kWarningMachineExists = 76;
// Ours, shared by the windows that load, edit and save one record of a shared store.
constexpr int kQuestionChangedElsewhere = 90;
// Ours: the number the raster list gives "the raster is in the list already" is the update
// check's information.
constexpr int kInfoRasterExists = 5021;

// A column's heading as a text number, and its smallest width in pixels.
struct Column {
  int header, width;
};
// By the database's sort key: device, mesh, lines, angle, resolution x and y, form factor,
// mode, correction.
constexpr Column kColumns[] = {{390, 80}, {389, 40}, {357, 75}, {358, 50}, {359, 75},
                               {360, 75}, {483, 70}, {361, 75}, {362, 75}};

QString f3(double v) { return QString::number(v, 'f', 3); }

// Without a text manager the message is dropped and the caller carries on.
void showInfo(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) texts->SetInfoDialog(number);
}

bool answeredNo(int number, const QString& text = {}) {
  return dialogs::askQuestion(number, text, kYesNoSecondDefault) == IDNO;
}

// Compares the complete set of values, on the raster's own device rather than the one the dialog
// was opened for. A difference in one value makes it another raster.
bool rasterExists(INelcourt* db, const RasterValues& v) {
  char exists = 0;
  VEYRA_CHECK(db->ExistRasterInList(v.device, v.meshKey(), v.angle, v.lines, v.resX, v.resY, v.formFactor, v.mode,
                                    v.correction, &exists),
              db);
  return exists != 0;
}

// The values the entry dialog gave, accepted; none when it was cancelled.
std::optional<RasterValues> entered(CModifyRasterListDlg& entry) {
  if (runModal(entry) == CModifyRasterListDlg::Cancelled) return std::nullopt;
  return entry.values();
}

}  // namespace

CRasterListDlg::CRasterListDlg(const QString& device, const QString& screen, QWidget* parent)
    : CVeyraCenteredResizingDialog(kRasterListTemplate, parent),
      device_(device),
      screen_(screen),
      list_(new QTreeWidget) {
  setWindowTitle(text::of(text::RasterListTitle) + QStringLiteral(" [") + device + u']');
  list_->setObjectName(QString::number(kListId));
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setSectionsClickable(true);
  list_->header()->setSectionsMovable(false);
  // The device column appears only for a device kind, where the machines can differ, and the mesh
  // column only when no screen was given. For one machine with a screen, column 0 is therefore the
  // lines column, and positions must be translated through keys_ before they are used as sort
  // keys.
  for (int key = NelcourtSort_Device; key <= NelcourtSort_Correction; ++key) {
    if (key == NelcourtSort_Device && !isDeviceKind(device)) continue;
    if (key == NelcourtSort_Mesh && !screen.isEmpty()) continue;
    keys_.push_back(key);
  }
  QStringList headers;
  for (const int key : keys_) headers << dialogs::textOf(kColumns[key].header);
  list_->setHeaderLabels(headers);
  for (std::size_t c = 0; c < keys_.size(); ++c) {
    list_->setColumnWidth(int(c), kColumns[keys_[c]].width);
    if (c > 0) list_->headerItem()->setTextAlignment(int(c), Qt::AlignRight | Qt::AlignVCenter);
  }
  // The list of a single machine counts as sorted by its first column already, so the first click
  // on that heading flips the direction instead of starting with ascending.
  if (!isDeviceKind(device)) lastSorted_ = 0;

  auto* side = new QVBoxLayout;
  const std::pair<int, int> buttons[] = {{Add, text::RasterAdd},
                                         {Modify, text::RasterModify},
                                         {Delete, text::RasterDelete},
                                         {Import, text::RasterImport},
                                         {Export, text::RasterExport},
                                         {AddMachine, text::MachineAdd},
                                         {DeleteMachine, text::MachineDelete}};
  for (const auto& b : buttons) side->addWidget(addButton(b.first, text::of(b.second)));
  side->addStretch(1);
  auto* okCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
  okCancel->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  okCancel->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  // OK joins the other buttons under its name "1", because setRasterButtons looks it up with
  // button(1).
  buttons_.push_back(okCancel->button(QDialogButtonBox::Ok));
  side->addWidget(okCancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(side);
  setMinimumSize(dialogs::dialogUnitsX(this, 275), dialogs::dialogUnitsY(this, 200));
  list_->header()->setStretchLastSection(false);

  connect(okCancel, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(okCancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &CRasterListDlg::clicked);
  connect(list_, &QTreeWidget::itemActivated, this, &CRasterListDlg::activated);
  connect(list_->header(), &QHeaderView::sectionClicked, this, &CRasterListDlg::headerClicked);
  connect(button(Add), &QPushButton::clicked, this, &CRasterListDlg::addRaster);
  connect(button(Modify), &QPushButton::clicked, this, &CRasterListDlg::modifyRaster);
  connect(button(Delete), &QPushButton::clicked, this, &CRasterListDlg::deleteRaster);
  connect(button(Import), &QPushButton::clicked, this, [this] { exchange(true); });
  connect(button(Export), &QPushButton::clicked, this, [this] { exchange(false); });
  connect(button(AddMachine), &QPushButton::clicked, this, &CRasterListDlg::addMachine);
  connect(button(DeleteMachine), &QPushButton::clicked, this, &CRasterListDlg::deleteMachine);

  const bool add = canAdd();
  fillList();
  // fillList selects no row, so OK, Modify and Delete start disabled until clicked() sees a
  // selection.
  setRasterButtons(false);
  button(Add)->setEnabled(add);
  button(AddMachine)->setEnabled(isDeviceKind(device));
  button(DeleteMachine)->setEnabled(isDeviceKind(device));
  // Wide enough to show every column at first.
  int columns = 0;
  // The sum is taken after fillList, which has fitted the columns to their texts by then.
  for (std::size_t c = 0; c < keys_.size(); ++c) columns += list_->columnWidth(int(c));
  resize(std::max(width(), columns + side->sizeHint().width() + dialogs::dialogUnitsX(this, 24)),
         std::max(height(), dialogs::dialogUnitsY(this, 200)));
}

CRasterListDlg::~CRasterListDlg() = default;

QPushButton* CRasterListDlg::addButton(int id, const QString& text) {
  auto* b = new QPushButton(text);
  b->setObjectName(QString::number(id));
  // Qt makes a focused auto-default button the dialog's default, and Enter would then press it
  // instead of OK.
  b->setAutoDefault(false);
  buttons_.push_back(b);
  return b;
}

// Gives null for an unknown number. The callers use the result directly, so they may pass only
// numbers of buttons that the constructor has created.
QPushButton* CRasterListDlg::button(int id) const {
  for (QPushButton* b : buttons_)
    if (b->objectName() == QString::number(id)) return b;
  return nullptr;
}

bool CRasterListDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpTopic)) return true;
  return CVeyraCenteredResizingDialog::event(e);
}

// Created on first use and then kept: headerClicked sorts through this object, and fillList reads
// the rows back by index from the same one.
INelcourt* CRasterListDlg::database() {
  if (!database_) database_ = makeRasterDatabase();
  return database_.Get();
}

// A new raster needs a machine to belong to, either one of the output devices or a foreign one.
bool CRasterListDlg::canAdd() { return !outputMachines().isEmpty() || !foreignMachines(database()).isEmpty(); }

// Rebuilds the list and rows_ together, one row for each index the store reports. The signals stay
// blocked, so clicked() does not run, and current_ and the buttons keep their state for the caller
// to deal with.
void CRasterListDlg::fillList() {
  INelcourt* db = database();
  unsigned int n = 0;
  VEYRA_CHECK(db->GetNrOfRasters(device_, screen_, &n), db);
  controls::unitproxy::CUnitProxy proxy;
  short unit = 0;
  proxy.GetLengthUnit(&unit);
  const bool inch = unit == kInch;
  const QString resUnit = dialogs::textOf(inch ? 99 : 98), linesUnit = dialogs::textOf(inch ? 364 : 363);
  // Only the cell texts are converted; rows_ keeps the stored numbers, which later calls need to
  // name the raster. In inches a resolution of 20 is shown as 508.000 and a line count of 27 as
  // 68.580.
  const double resFactor = inch ? 25.4 : 1.0, linesFactor = inch ? 2.54 : 1.0;
  const QSignalBlocker quiet(list_);
  list_->clear();
  rows_.clear();
  for (unsigned int i = 0; i < n; ++i) {
    RasterValues v;
    VEYRA_CHECK(db->GetRasterDetails(device_, screen_, i, &v.angle, &v.lines, &v.resX, &v.resY, &v.formFactor, &v.mode,
                                     &v.correction, &v.meshText, &v.device),
                db);
    // The whole part, for the entry dialog's mesh field; the decimals stay in meshText. "155.5"
    // gives 155.
    v.mesh = static_cast<unsigned int>(v.meshText.toDouble());
    // The cells stand in the order of the sort keys, as kColumns does, so that keys_[c] picks the
    // right one for column c. Changing one order means changing the other.
    const QString cells[] = {v.device,
                             v.meshText,
                             f3(v.lines * linesFactor) + u' ' + linesUnit,
                             f3(v.angle) + QChar(0xB0),
                             f3(v.resX * resFactor) + u' ' + resUnit,
                             f3(v.resY * resFactor) + u' ' + resUnit,
                             f3(v.formFactor),
                             rasterModeText(v.mode),
                             rasterCorrText(v.correction)};
    auto* row = new QTreeWidgetItem(list_);
    for (std::size_t c = 0; c < keys_.size(); ++c) {
      row->setText(int(c), cells[keys_[c]]);
      if (c > 0) row->setTextAlignment(int(c), Qt::AlignRight | Qt::AlignVCenter);
    }
    // Row i of the list and rows_[i] must be the same raster: clicked() and selectCurrent() go
    // from one to the other by position.
    rows_.push_back(v);
  }
  // At least the given widths, wider where the texts of this font need it.
  for (std::size_t c = 0; c < keys_.size(); ++c) {
    list_->resizeColumnToContents(int(c));
    list_->setColumnWidth(int(c), std::max(list_->columnWidth(int(c)), kColumns[keys_[c]].width));
  }
}

// Finds current_ by its values, because its position may have changed with the refill. When no row
// matches, nothing is selected. The signals are blocked, so the buttons are not updated here.
void CRasterListDlg::selectCurrent() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!(rows_[i] == current_)) continue;
    const QSignalBlocker quiet(list_);
    list_->setCurrentItem(list_->topLevelItem(int(i)));
    list_->scrollToItem(list_->topLevelItem(int(i)));
    return;
  }
}

void CRasterListDlg::setRasterButtons(bool on) {
  button(1)->setEnabled(on);
  button(Modify)->setEnabled(on);
  button(Delete)->setEnabled(on);
}

// Without a selection current_ keeps its last value and only the buttons go off.
void CRasterListDlg::clicked() {
  QTreeWidgetItem* row = list_->selectedItems().isEmpty() ? nullptr : list_->selectedItems().front();
  const int at = row ? list_->indexOfTopLevelItem(row) : -1;
  setRasterButtons(at >= 0);
  if (at >= 0) current_ = rows_[std::size_t(at)];
}

void CRasterListDlg::activated() {
  // Takes over the activated row first, so that current_ is that raster when the dialog closes.
  clicked();
  if (!list_->selectedItems().isEmpty()) accept();
}

void CRasterListDlg::headerClicked(int column) {
  VEYRA_HANDLER_TRY
  if (column < 0 || column >= int(keys_.size())) return;
  // A second click on the same heading turns the order round, and another heading starts
  // ascending: lines, lines, angle gives ascending, descending, ascending.
  ascending_ = column == lastSorted_ ? !ascending_ : true;
  lastSorted_ = column;
  INelcourt* db = database();
  // The store does the sorting, and its indexes change with it. The list has to be read again
  // before a row can be matched to a raster.
  VEYRA_CHECK(db->SortList(static_cast<_ENelcourtSort>(keys_[std::size_t(column)]), ascending_ ? 1 : 0), db);
  fillList();
  selectCurrent();
  VEYRA_HANDLER_CATCH
}

void CRasterListDlg::addRaster() {
  VEYRA_HANDLER_TRY
  CModifyRasterListDlg entry(device_, this);
  const std::optional<RasterValues> v = entered(entry);
  if (!v) return;
  // Set before the check, so a raster that exists already is selected in the list just like a new
  // one.
  current_ = *v;
  INelcourt* db = database();
  if (rasterExists(db, current_)) {
    showInfo(kInfoRasterExists);
  } else {
    VEYRA_CHECK(
        db->AddRasterDetails(current_.device, screen_, current_.angle, current_.lines, current_.resX, current_.resY,
                             current_.formFactor, current_.mode, current_.correction, QString::number(current_.mesh)),
        db);
  }
  fillList();
  selectCurrent();
  setRasterButtons(true);
  VEYRA_HANDLER_CATCH
}

// The raster's own machine names its rows: a device kind names none.
void CRasterListDlg::modifyRaster() {
  // The checks run in a fixed order: the new values must not be in the list yet, the old ones must
  // still be there, and only then is the user asked to confirm. Pressing OK without a change finds
  // the raster itself and ends with the same information as a duplicate.
  VEYRA_HANDLER_TRY
  CModifyRasterListDlg entry(current_, this);
  const std::optional<RasterValues> v = entered(entry);
  if (!v) return;
  INelcourt* db = database();
  if (rasterExists(db, *v)) {
    showInfo(kInfoRasterExists);
    return;
  }
  if (!rasterExists(db, current_)) {
    // Another workstation changed or deleted the raster since the list was filled: its values
    // name no row, and the change would store nothing. Yes stores the new values as a raster
    // of their own, No shows the list as it is stored.
    const QString named = QStringLiteral("%1 %2 %3").arg(current_.meshKey(), f3(current_.lines), f3(current_.angle));
    const int answer = dialogs::askQuestion(kQuestionChangedElsewhere, named, MB_YESNOCANCEL);
    if (answer == IDYES)
      VEYRA_CHECK(db->AddRasterDetails(v->device, screen_, v->angle, v->lines, v->resX, v->resY, v->formFactor, v->mode,
                                       v->correction, v->meshKey()),
                  db);
    if (answer == IDYES) current_ = *v;
    // Cancel leaves the shown list and current_ as they were.
    if (answer != IDCANCEL) {
      fillList();
      selectCurrent();
    }
    return;
  }
  if (answeredNo(kQuestionModify)) return;
  // The old values name the row to change and the new ones follow them. The device is passed once,
  // since a change keeps the raster on its machine. o refers to current_ itself, so current_ may
  // take the new values only after the call.
  const RasterValues& o = current_;
  VEYRA_CHECK(db->ModifyRasterDetails(o.device, screen_, o.angle, o.lines, o.resX, o.resY, o.formFactor, o.mode,
                                      o.correction, o.meshKey(), v->angle, v->lines, v->resX, v->resY, v->formFactor,
                                      v->mode, v->correction, v->meshKey()),
              db);
  current_ = *v;
  fillList();
  selectCurrent();
  setRasterButtons(true);
  VEYRA_HANDLER_CATCH
}

void CRasterListDlg::deleteRaster() {
  VEYRA_HANDLER_TRY
  if (answeredNo(kQuestionDelete)) return;
  INelcourt* db = database();
  const RasterValues& o = current_;
  VEYRA_CHECK(db->DeleteRasterDetails(o.device, screen_, o.angle, o.lines, o.resX, o.resY, o.formFactor, o.mode,
                                      o.correction, o.meshKey()),
              db);
  // current_ still holds the deleted values, so nothing is selected again, and switching the
  // buttons off keeps Modify and Delete from working on them.
  fillList();
  setRasterButtons(false);
  VEYRA_HANDLER_CATCH
}

// Import and export share one file window and differ in its title and mode. Ending it without a
// file changes nothing, and an export returns early because the list stays the same.
void CRasterListDlg::exchange(bool import) {
  VEYRA_HANDLER_TRY
  const ComPtr<IGeneralSettings> s = settings();
  QString dataDir;
  VEYRA_CHECK(s->GetDataDir(&dataDir), s.Get());
  const ComPtr<ISelectionDlg> files = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
  if (!files) MakeException(E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  long chosen = 0;
  QString file;
  _structImportParameters importRecord;
  _structExportParameters exportRecord;
  VEYRA_CHECK(files->ShowFileSBEx(import ? 1 : 0, 0, dataDir, QStringLiteral("XML"), text::of(text::XmlFileType),
                                  text::of(import ? text::RasterImportTitle : text::RasterExportTitle),
                                  OFN_HIDEREADONLY, &chosen, &file, &importRecord, &exportRecord),
              files.Get());
  if (chosen != 1 || file.isEmpty()) return;
  INelcourt* db = database();
  if (!import) {
    VEYRA_CHECK(db->ExportRasterList(file), db);
    return;
  }
  // The store's reports of earlier calls go first: what follows the import is its own.
  ComPtr<IQVError> reports;
  queryInterface(db, reports.ReleaseAndGetAddressOf());
  _QVComError record;
  // Reads until no report is left. If the store offers no report interface, the loop is skipped
  // and the import still runs.
  while (reports && SUCCEEDED(reports->GetAllInfo(&record))) {
  }
  // The result is kept because S_FALSE is a success code: it passes the check but tells that some
  // rasters were left out.
  const HRESULT imported = db->ImportRasterList(file);
  VEYRA_CHECK(imported, db);
  // The list is refilled before the message, so the user sees behind it what did arrive.
  fillList();
  selectCurrent();
  if (imported == S_FALSE) tellLeftOut(reports.Get());
  VEYRA_HANDLER_CATCH
}

// The rasters an import left out, each with its file and line, oldest first.
void CRasterListDlg::tellLeftOut(IQVError* reports) {
  // The store hands out the latest report first, so each one goes to the front: reports read as
  // third, second, first are shown as first, second, third.
  QStringList lines;
  _QVComError record;
  while (reports && SUCCEEDED(reports->GetAllInfo(&record))) lines.prepend(record.bstrLangIndependant);
  if (lines.isEmpty()) return;
  dialogs::askCustom(tr("Raster list import"),
                     tr("Not every raster of the file was imported:") + u'\n' + lines.join(u'\n'),
                     MB_OK | MB_ICONWARNING, IDOK);
}

// An empty name counts as a cancel, and a name that is taken gives a warning and leaves the store
// unchanged.
void CRasterListDlg::addMachine() {
  VEYRA_HANDLER_TRY
  CMachineNameDlg dialog(QString(), this);
  if (runModal(dialog) != QDialog::Accepted || dialog.name().isEmpty()) return;
  INelcourt* db = database();
  char exists = 0;
  VEYRA_CHECK(db->ExistMachine(dialog.name(), &exists), db);
  if (exists) {
    dialogs::showWarning(kWarningMachineExists);
    return;
  }
  VEYRA_CHECK(db->AddForeignMachine(dialog.name()), db);
  // There is at least one machine now, so Add can be switched on without asking canAdd.
  button(Add)->setEnabled(true);
  fillList();
  selectCurrent();
  VEYRA_HANDLER_CATCH
}

void CRasterListDlg::deleteMachine() {
  VEYRA_HANDLER_TRY
  INelcourt* db = database();
  CMachinePickDlg dialog(foreignMachines(db), this);
  if (runModal(dialog) != QDialog::Accepted || dialog.name().isEmpty()) return;
  if (answeredNo(kQuestionDeleteMachine, dialog.name())) return;
  // The machine may have gone since the choices were read. Then there is nothing to delete, but
  // the list and the Add button are still brought up to date.
  char exists = 0;
  VEYRA_CHECK(db->ExistMachine(dialog.name(), &exists), db);
  if (exists) VEYRA_CHECK(db->DeleteForeignMachine(dialog.name()), db);
  // Deleting the last foreign machine leaves nothing to add a raster to when there are no output
  // machines either, so the state is worked out anew.
  button(Add)->setEnabled(canAdd());
  fillList();
  selectCurrent();
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::selection
