#include "ui/selection/file_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/veyra_exception.h"
#include "platform/registry.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/window_placement.h"
#include "ui/selection/frame_place.h"
#include "ui/selection/preview_pages.h"
#include "ui/selection/save_options.h"
#include "ui/selection/selection_settings.h"
#include "ui/selection/selection_texts.h"

namespace veyra::selection {
namespace {

constexpr int kPollMs = 1000;
const QString kProfileEntry = QStringLiteral("WindowPlacement\\FileSelectionDialog");
constexpr int kDetailMode = 1, kListMode = 3;
constexpr int kHelpContext = 1105;

DWORD profileValue(const QString& name) {
  const auto v = Registry::currentUser().value(dialogs::placementKey(kProfileEntry), name);
  return v && v->isDword() ? v->toDword() : 0;
}

void setProfileValue(const QString& name, int value) {
  Registry::currentUser().setDword(dialogs::placementKey(kProfileEntry), name, static_cast<DWORD>(value));
}

// The design type, then when opening the import filters' types, the packed designs and all
// of them; when saving the export filters' types.
QList<FileType> ownFileTypes(bool open) {
  QList<FileType> types = parseFilterText(text::of(text::DesignType));
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  QString listed;
  if (modules)
    VEYRA_CHECK(open ? modules->GetImportSuffixes(&listed) : modules->GetExportSuffixes(&listed), modules.Get());
  QList<FileType> filters = parseFilterText(listed);
  if (!open) return types + filters;
  filters += parseFilterText(text::of(text::PackedDesignType));
  types += filters;
  types.push_back(allSupportedType(text::of(text::AllSupported), filters));
  return types;
}

QString startFolder() {
  const ComPtr<IGeneralSettings> s = settings();
  QString dir;
  VEYRA_CHECK(s->GetLastUsedDir(&dir), s.Get());
  if (dir.isEmpty()) VEYRA_CHECK(s->GetPatternDir(&dir), s.Get());
  return dir;
}

}  // namespace

CVeyraFileDialog::CVeyraFileDialog(const FileDialogSetup& setup) : QFileDialog(setup.parent), setup_(setup) {
  setObjectName(QStringLiteral("SelectionDlg"));
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(setup.open ? AcceptOpen : AcceptSave);
  if (setup.open)
    setFileMode((setup.flags & OFN_ALLOWMULTISELECT) ? ExistingFiles : ExistingFile);
  else
    setFileMode(AnyFile);
  setOption(DontConfirmOverwrite, (setup.flags & OFN_OVERWRITEPROMPT) == 0);
  if (!setup.defaultExtension.isEmpty()) setDefaultSuffix(setup.defaultExtension);
  setWindowTitle(!setup.title.isEmpty() ? setup.title : text::of(setup.open ? text::OpenTitle : text::SaveTitle));
  VEYRA_HANDLER_TRY
  // A failure leaves the dialog without its file types, as it was told.
  types_ = setup.ownFilterText ? parseFilterText(setup.filterText) : ownFileTypes(setup.open);
  setDirectory(!setup.initialFolder.isEmpty() ? setup.initialFolder : startFolder());
  VEYRA_HANDLER_CATCH
  if (!types_.isEmpty()) setNameFilters(nameFiltersOf(types_));
  if (!setup.initialName.isEmpty()) selectFile(setup.initialName);
  if (setup.open && setup.withOverview) addImportOptions();
  if (!setup.open) addSaveOptions();

  connect(this, &QFileDialog::currentChanged, this, [this] { onNameChange(); });
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    connect(edit, &QLineEdit::textChanged, this, [this] { onNameChange(); });
  connect(this, &QFileDialog::directoryEntered, this, [this] { onFolderChange(); });
  connect(this, &QFileDialog::filterSelected, this, [this] { onTypeChange(); });
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, [this] { pollSelection(); });
}

CVeyraFileDialog::~CVeyraFileDialog() = default;

void CVeyraFileDialog::addImportOptions() {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (!grid) return;
  pages_ = new PreviewPages(this);
  grid->addWidget(pages_, 0, grid->columnCount(), grid->rowCount(), 1);
  auto* options = new QWidget(this);
  auto* row = new QHBoxLayout(options);
  row->setContentsMargins(0, 0, 0, 0);
  combine_ = new QCheckBox(tr("&Combine into one design"), options);
  rotate_ = new QCheckBox(tr("&Rotate"), options);
  invert_ = new QCheckBox(tr("&Invert"), options);
  const std::pair<QCheckBox*, const char*> boxes[] = {{combine_, "1051"}, {rotate_, "21123"}, {invert_, "21124"}};
  for (const auto& [box, id] : boxes) {
    box->setObjectName(QString::fromLatin1(id));
    box->setEnabled(false);
    row->addWidget(box);
  }
  row->addStretch();
  grid->addWidget(options, grid->rowCount(), 0, 1, -1);
  connect(invert_, &QCheckBox::clicked, this, [this](bool on) { keptInvert_ = on; });
  keptInvert_ = false;
}

void CVeyraFileDialog::addSaveOptions() {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (!grid) return;
  saveOptions_ = new SaveOptions(this);
  grid->addWidget(saveOptions_, grid->rowCount(), 0, 1, -1);
}

int CVeyraFileDialog::typeIndex() const {
  const qsizetype at = nameFilters().indexOf(selectedNameFilter());
  return at < 0 ? 0 : static_cast<int>(at + 1);
}

void CVeyraFileDialog::selectTypeIndex(int position) {
  if (position < 1 || position > types_.size()) return;
  const QString filter = nameFilters().value(position - 1);
  selectNameFilter(filter);
  onTypeChange();
}

bool CVeyraFileDialog::combine() const { return combine_ && combine_->isChecked(); }
bool CVeyraFileDialog::rotate() const { return rotate_ && rotate_->isChecked(); }
bool CVeyraFileDialog::invert() const { return invert_ && invert_->isChecked(); }

QPushButton* CVeyraFileDialog::okButton() const {
  auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  return box ? box->button(setup_.open ? QDialogButtonBox::Open : QDialogButtonBox::Save) : nullptr;
}

void CVeyraFileDialog::showEvent(QShowEvent* e) {
  QFileDialog::showEvent(e);
  if (placed_) return;
  placed_ = true;
  VEYRA_HANDLER_TRY
  placeFromProfile();
  onTypeChange();
  VEYRA_HANDLER_CATCH
  if (setup_.open) poll_.start();
}

void CVeyraFileDialog::placeFromProfile() {
  setViewMode(profileValue(QStringLiteral("LIST_VIEWMODE")) == kDetailMode ? Detail : List);
  const int cx = static_cast<int>(profileValue(QStringLiteral("CX")));
  const int cy = static_cast<int>(profileValue(QStringLiteral("CY")));
  if (setup_.rememberSize && cx > 0 && cy > 0) resize(cx, cy);
  const int x = static_cast<int>(profileValue(QStringLiteral("X")));
  const int y = static_cast<int>(profileValue(QStringLiteral("Y")));
  if (x != 0 || y != 0) {
    move(x, y);
    placeAsked_ = QPoint(x, y);
    return;
  }
  int left = 0, top = 0, w = 0, h = 0;
  const ComPtr<IGeneralSettings> s = settings();
  // Without a known monitor (none configured) the dialog stays where Qt centres it.
  if (SUCCEEDED(s->GetMonitorPosition(&left, &top, &w, &h)) && w > 0 && h > 0)
    move(left + w / 2 - width() / 2, top + h / 2 - height() / 2);
}

void CVeyraFileDialog::storeToProfile(bool accepted) {
  if (accepted) setProfileValue(QStringLiteral("LIST_VIEWMODE"), viewMode() == Detail ? kDetailMode : kListMode);
  if (!placed_) return;
  // The frame's place as the X server has it: Qt may not have learned of the frame yet (then
  // pos() answers the inside's place, and the next opening came up a title bar lower).
  const std::optional<selection::FramePlace> frame = selection::serverFramePlace(*this);
  const QPoint place = frame ? frame->topLeft : pos();
  setProfileValue(QStringLiteral("X"), place.x());
  setProfileValue(QStringLiteral("Y"), place.y());
  if (setup_.rememberSize) {
    setProfileValue(QStringLiteral("CX"), width());
    setProfileValue(QStringLiteral("CY"), height());
  }
  Registry::currentUser().flush();
}

// The place is the frame's. The dialog is placed while it shows, before a window manager has
// framed it: Qt then knows no frame and the window manager puts the window's inside at the
// place, its frame a title bar higher, which was stored, so every opening came up higher. When
// the dialog is drawn its frame is asked of the X server; once it is framed and the frame stands
// elsewhere, its inside is moved by as much as the frame is off. Without a
// window manager nothing frames it: the first paints look, then no more.
void CVeyraFileDialog::checkFramePlace() {
  const std::optional<selection::FramePlace> frame = selection::serverFramePlace(*this);
  if (!frame || (!frame->framed && ++unframedPaints_ < kUnframedPaints)) {
    if (!frame) placeAsked_.reset();
    return;
  }
  const QPoint asked = *placeAsked_;
  placeAsked_.reset();
  // The inside is placed where the frame must leave it (Qt may not have learned of the frame).
  if (frame->topLeft != asked) setGeometry(QRect(asked + (frame->inside - frame->topLeft), geometry().size()));
}

bool CVeyraFileDialog::event(QEvent* e) {
  if (e->type() == QEvent::Paint && placeAsked_) checkFramePlace();
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return QFileDialog::event(e);
}

void CVeyraFileDialog::done(int result) {
  poll_.stop();
  VEYRA_HANDLER_TRY
  storeToProfile(false);
  VEYRA_HANDLER_CATCH
  QFileDialog::done(result);
}

QString CVeyraFileDialog::currentPath() const {
  const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString text = edit ? edit->text() : QString();
  if (text.isEmpty()) return setup_.initialName;
  return directory().absolutePath() + u'/' + text;
}

// The names in the name field, as typed or as the list wrote them there ("a" "b" for several).
// The list's own selection follows a typed name only once its model has read the file, which
// it does on a thread of its own, so the field is read instead.
QStringList CVeyraFileDialog::currentNames() const {
  const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString text = edit ? edit->text().trimmed() : QString();
  if (text.isEmpty()) return setup_.initialName.isEmpty() ? QStringList() : QStringList{setup_.initialName};
  QStringList typed;
  static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
  for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) typed << m.captured(1);
  if (typed.isEmpty()) typed << text;
  const QDir folder = directory();
  QStringList names;
  for (const QString& n : typed) names << QDir::cleanPath(folder.absoluteFilePath(n));
  return names;
}

}  // namespace veyra::selection
