// The from-file chooser: its list of designs (one per path), the overview and path of the
// selected one, files added through the multi-file selection dialog, the texture-map rule for
// OK, and the designs' ends.
#include "from_file_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "framework/catching.h"
#include "framework/destroy_pattern.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/texmap_scene.h"
#include "framework/interfaces/veyra_app_itf.h"
#include "framework/veyra_exception.h"
#include "object_image.h"
#include "overview_wnd.h"
#include "platform/class_table.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::print::colouring_preview {

namespace {

constexpr int kTimerMs = 100;

// Can come back null: the constructor and release then skip their application calls, while
// AddFiles throws.
ComPtr<IVeyraAppItf> application() { return createInstance<IVeyraAppItf>(CLSID_VeyraAppItf); }

// True as soon as one embedded object has the texture-map scene's class. A design without an
// object list has none, and an object whose class can't be read is passed over, whereas failures
// to get the list, its count or an object throw.
bool hasScene(IPattern* design) {
  ComPtr<IZizEmbeddedObjList> list;
  VEYRA_CHECK(design->GetEmbeddedObjList(list.ReleaseAndGetAddressOf()), design);
  if (!list) return false;
  unsigned int n = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&n), list.Get());
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IZizEmbeddedObject> o;
    VEYRA_CHECK(list->GetObject(i, o.ReleaseAndGetAddressOf()), list.Get());
    CLSID clsid{};
    if (o && SUCCEEDED(o->GetCLSID(&clsid)) && clsid == CLSID_TexMapScene) return true;
  }
  return false;
}

}  // namespace

CFromFileDialog::CFromFileDialog(QWidget* parent, bool texMap) : QDialog(parent), texMap_(texMap) {
  setObjectName(QStringLiteral("235"));
  auto* grid = new QGridLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("292"));
  list_->setIconSize(QSize(24, 24));
  overview_ = new COverviewWnd(this);
  overview_->setObjectName(QStringLiteral("100"));
  overview_->setMinimumSize(140, 140);
  path_ = new QLabel(this);
  path_->setObjectName(QStringLiteral("202"));
  auto* add = new QPushButton(QStringLiteral("Add files..."), this);
  add->setObjectName(QStringLiteral("275"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  grid->addWidget(list_, 0, 0);
  grid->addWidget(overview_, 0, 1);
  grid->addWidget(path_, 1, 0, 1, 2);
  grid->addWidget(add, 2, 0);
  grid->addWidget(buttons, 2, 1);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(add, &QPushButton::clicked, this, [this] { onAddFiles(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (OkEnabled()) accept();
  });
  // Guarded because onSelectDesign runs here as a Qt slot, and exceptions must not travel through
  // Qt's signal delivery.
  connect(list_, &QListWidget::currentRowChanged, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onSelectDesign(); }); });
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] { updateOk(); });
  // Starts with the designs the application already has open or hidden. Only designs_ is filled
  // here; the visible rows are made by fillList when the dialog is shown.
  if (const ComPtr<IVeyraAppItf> app = application()) {
    unsigned int n = 0;
    VEYRA_CHECK(app->GetNrOfOpenPatternDocsOrHiddenPattern(&n), app.Get());
    for (unsigned int i = 0; i < n; ++i) {
      ComPtr<IPattern> d;
      VEYRA_CHECK(app->GetPatternOfOpenDocOrHiddenPattern(i, d.ReleaseAndGetAddressOf()), app.Get());
      if (d) AddPattern(d.Get());
    }
  }
}

CFromFileDialog::~CFromFileDialog() {
  // Each design gets its own bestEffort call, so the release of one is separate from that of the
  // next, and a destructor must not let an exception out.
  for (Entry& e : designs_)
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("A design of the chooser could not be let go."),
               [&] { release(e, true); });
  designs_.clear();
}

// Undoes what an entry holds, in order: the observer goes first, then the application's hold, and
// the entry's own pointer last, because the calls before it still need the design. Pass destroy as
// false when the design is already being destroyed, or it would be destroyed a second time.
void CFromFileDialog::release(Entry& e, bool destroy) {
  RemoveObserverFrom(e.design.Get(), 1);
  char removed = 0;
  if (const ComPtr<IVeyraAppItf> app = application())
    VEYRA_CHECK(app->ReleaseHiddenPattern(e.design.Get(), &removed), app.Get());
  // The application's last hold is gone: the design was the chooser's own.
  if (removed && destroy) DestroyPattern(e.design);
  e.design = nullptr;
}

IPattern* CFromFileDialog::GetPattern() const {
  // selected_ is a list row used as an index into designs_, which works because fillList adds the
  // rows in the order of designs_. With no current row it is -1 and the answer is null.
  return selected_ >= 0 && selected_ < Count() ? designs_[std::size_t(selected_)].design.Get() : nullptr;
}

int CFromFileDialog::indexOfPath(const QString& path) const {
  for (std::size_t i = 0; i < designs_.size(); ++i)
    if (designs_[i].path == path) return int(i);  // exact: paths that differ in case differ
  return -1;
}

// Takes a design into designs_ unless it is null or its path is listed already. Both cases return
// without a word to the caller, so AddFiles compares Count() before and after. The rows are not
// touched; fillList has to follow for the design to appear.
void CFromFileDialog::AddPattern(IPattern* design) {
  if (!design) return;
  QString path;
  VEYRA_CHECK(design->GetName(&path), design);
  if (indexOfPath(path) >= 0) return;
  AddObserverTo(design, 1);
  Entry e;
  e.design = design;
  e.path = path;
  ComPtr<IObserverSink> sink;
  // This id is how InformedAction recognises the design when it ends; an entry with id 0 is never
  // matched there.
  if (SUCCEEDED(queryInterface(design, sink.ReleaseAndGetAddressOf())) && sink) (void)sink->GetObserverID(&e.id);
  designs_.push_back(std::move(e));
}

void CFromFileDialog::NewPatternOpened(IPattern* design) {
  AddPattern(design);
  // While hidden, the rows can wait: showEvent rebuilds them.
  if (isVisible()) fillList();
}

void CFromFileDialog::fillList() {
  // Clearing and adding rows would emit currentRowChanged and run onSelectDesign against a
  // half-built list. With the signals blocked, the selection has to be brought up to date by the
  // explicit call at the end.
  const QSignalBlocker block(list_);
  list_->clear();
  for (Entry& e : designs_) {
    QString title;
    VEYRA_CHECK(e.design->GetTitle(&title), e.design.Get());
    // Recomputed at each refill and read by OkEnabled, so a texture-map chooser can accept a
    // design only after its row has been filled.
    e.texMap = hasScene(e.design.Get());
    auto* item = new QListWidgetItem(title, list_);
    item->setIcon(style()->standardIcon(e.texMap ? QStyle::SP_DriveNetIcon : QStyle::SP_FileIcon));
  }
  // The newest design becomes the current one: with 3 designs row 2, with none row -1, which
  // clears the selection.
  list_->setCurrentRow(Count() - 1);
  onSelectDesign();
}

void CFromFileDialog::Select(int index) {
  list_->setCurrentRow(index);
  // Qt emits currentRowChanged only when the row really changes, so selecting the current row
  // again would otherwise refresh nothing. After a real change this second run just repeats the
  // same settings.
  onSelectDesign();
}

void CFromFileDialog::onSelectDesign() {
  selected_ = list_->currentRow();
  IPattern* d = GetPattern();
  overview_->SetPattern(d);
  path_->setText(d ? designs_[std::size_t(selected_)].path : QString());
  updateOk();
}

bool CFromFileDialog::OkEnabled() const {
  // The range check comes first, as it guards the index into designs_. Without the texture-map
  // rule, any valid selection will do.
  return selected_ >= 0 && selected_ < Count() && (!texMap_ || designs_[std::size_t(selected_)].texMap);
}

void CFromFileDialog::updateOk() { ok_->setEnabled(OkEnabled()); }

void CFromFileDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Refilled at every show, which picks up designs added or ended while the dialog was hidden, and
  // moves the selection to the last one.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { fillList(); });
  timer_->start(kTimerMs);
}

// Handles the paths one by one, so the selection ends on the result of the last path. A path
// already listed is only selected, without opening it again. A failure throws and leaves the
// remaining paths unopened, but those before it stay listed.
void CFromFileDialog::AddFiles(const QStringList& paths) {
  const widgets::WaitCursor wait;
  for (const QString& path : paths) {
    const int listed = indexOfPath(path);
    if (listed >= 0) {
      Select(listed);
      continue;
    }
    const ComPtr<IVeyraAppItf> app = application();
    if (!app) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No application to open %1.").arg(path));
    ComPtr<IPattern> d;
    VEYRA_CHECK(app->OpenOrGetPatternFromDocOrList(path, PatternAccess_Read, LoadModelMode_MatchToMemory,
                                                   d.ReleaseAndGetAddressOf()),
                app.Get());
    // With 3 designs listed, a count of 4 afterwards means the new entry keeps the hold until
    // release gives it back; a count still at 3 means no entry took it.
    const int before = Count();
    AddPattern(d.Get());
    // Listed under another spelling of its path: give the new hold back.
    if (Count() == before) {
      char removed = 0;
      VEYRA_CHECK(app->ReleaseHiddenPattern(d.Get(), &removed), app.Get());
    }
    fillList();
  }
}

void CFromFileDialog::onAddFiles() {
  // Blocks input to the chooser while the file selection is up. Enabling it again comes after the
  // guarded block, not inside it, since an exception there would skip the rest of the block.
  setEnabled(false);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const ComPtr<ISelectionDlg> selection = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
    if (!selection) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No selection dialog."));
    long confirmed = 0;
    QString names;
    unsigned int count = 0;
    _structImportParameters import;
    _structExportParameters exportRecord;
    VEYRA_CHECK(selection->ShowMultiFileSBWithParent(this, 1, 1, &confirmed, &names, &count, &import, &exportRecord),
                selection.Get());
    // The names arrive as one string parted by '|': "a|b|" gives two paths, as empty parts are
    // dropped. A cancelled selection leaves the list as it was.
    if (confirmed) AddFiles(names.split(QLatin1Char('|'), Qt::SkipEmptyParts));
  });
  setEnabled(true);
}

// Reacts only to a design's end, dropping its entry so that the chooser keeps no pointer to it.
// Other events are answered with S_OK.
HRESULT CFromFileDialog::InformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  if (event != ObserverEvent_Destroy) return S_OK;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    for (std::size_t i = 0; i < designs_.size();) {
      if (designs_[i].id != 0 && designs_[i].id == source) {
        release(designs_[i], false);  // the design is ending already
        // Erasing moves the following entries down, so i stays: after removing index 1 of 3, the
        // former index 2 is looked at next as index 1.
        designs_.erase(designs_.begin() + std::ptrdiff_t(i));
        continue;
      }
      ++i;
    }
    // Rows and designs_ must match again after an erase, because a row number serves as the index.
    if (isVisible()) fillList();
  });
}

}  // namespace veyra::print::colouring_preview
