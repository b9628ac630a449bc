// The directory view's file list: adding through the file selection dialog, the information
// texts read from the files themselves, and the tree built from the list (or, after the
// trash, the list from the tree).
#include <QFileInfo>
#include <QThread>
#include <memory>

#include "directory_view.h"
#include "framework/catching.h"
#include "framework/destroy_pattern.h"
#include "framework/format_values.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/import_filters.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/user_messages.h"
#include "ui/widgets/tree_ctrl_ch.h"

namespace veyra::controls::directory_view {
namespace {

// Text 63 serves twice: as the whole information of a file that gave no width, and as the first
// text of the message about a missing file. Text 162 takes that file's name.
constexpr int kTextError = 63, kTextMissing = 162;
// The information text: path, width, height, drop, resolutions, design name, date.
const char* const kInformationFormat =
    "%s\nSize: %.2f x %.2f mm, drop %.2f mm\nResolution: %.2f x %.2f pixels/mm\nDesign: %s\nDate: %s";

// A width of 0 means that nothing was read. The resolutions start at 10.0, so they can be divided
// by and shown even when the file tells none.
struct FileValues {
  double width = 0, height = 0, drop = 0, resX = 10.0, resY = 10.0;
  QString design, date;
};

// Carries the tooltip and the full path in the tree item, since the item itself shows just the
// file name. takeBackFromTree fills the lists from these two, so text() has to stay the full path.
class Entry final : public widgets::TreeItemData {
 public:
  Entry(QString tip, QString path) : tip_(std::move(tip)), path_(std::move(path)) {}
  QString displayName() const override { return tip_; }
  QString text() const override { return path_; }

 private:
  QString tip_, path_;
};

// A resolution that is no positive number keeps its default.
double resolution(double v) { return v > 0 && std::isfinite(v) ? v : 10.0; }

// An image gives its size in pixels, so millimetres come from dividing by the resolution: 1000
// pixels at 10 per mm are 100 mm, at 20 per mm 50 mm. Without both pixel counts it throws, and the
// width stays 0.
void readImage(const QString& path, FileValues& v) {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  _structImportParameters record;
  const ComPtr<IImportFilter> filter = OpenImportFilter(modules.Get(), path, record);
  unsigned int w = 0, h = 0;
  VEYRA_CHECK(filter->GetWidthPixel(&w), filter.Get());
  VEYRA_CHECK(filter->GetHeightPixel(&h), filter.Get());
  (void)filter->GetDropMM(&v.drop);
  // Drop and resolutions are optional. A getter that fails and writes nothing leaves 0 here, which
  // resolution() turns into 10.0.
  double rx = 0, ry = 0;
  (void)filter->GetResX(&rx);
  (void)filter->GetResY(&ry);
  v.resX = resolution(rx);
  v.resY = resolution(ry);
  v.width = w / v.resX;
  v.height = h / v.resY;
  (void)filter->CleanUp();
}

// A design tells its size in millimetres itself. The values go straight into v, so a throw at
// GetResX keeps width, height and drop, with both resolutions still at 10.0.
void readDesign(const QString& path, FileValues& v) {
  ComPtr<IPattern> design;
  VEYRA_CHECK(createInstance<IPattern>(CLSID_PatternInAnySTA, design.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(design.Get());
  // Closed unsaved and ended on every path.
  const ScopeExit end([&] {
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Design not closed: %1").arg(path),
               [&] { CloseAndDestroyPattern(design); });
  });
  {
    // The inner block ends before the guard above runs, so raw and comments are released before
    // the design is closed and destroyed, also when a check throws.
    VEYRA_CHECK(design->SetName(path), design.Get());
    VEYRA_CHECK(design->FastOpenFile(), design.Get());
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
    VEYRA_REQUIRE_IN(raw.Get());
    double rx = 0, ry = 0;
    VEYRA_CHECK(raw->GetWidthmm(&v.width), raw.Get());
    VEYRA_CHECK(raw->GetHeightmm(&v.height), raw.Get());
    VEYRA_CHECK(raw->GetDropmm(&v.drop), raw.Get());
    VEYRA_CHECK(raw->GetResX(&rx), raw.Get());
    VEYRA_CHECK(raw->GetResY(&ry), raw.Get());
    v.resX = resolution(rx);
    v.resY = resolution(ry);
    ComPtr<IComments> comments;
    // A design without comments is no failure: name and date stay empty.
    if (SUCCEEDED(design->GetComments(comments.ReleaseAndGetAddressOf())) && comments) {
      (void)comments->GetDesign(&v.design);
      (void)comments->GetDate(&v.date);
    }
  }
}

bool isDesign(const QString& path) { return path.right(4).compare(QLatin1String(".ziz"), Qt::CaseInsensitive) == 0; }

// Folder (ending in "/") and file name.
std::pair<QString, QString> splitPath(const QString& path) {
  // "/a/b.tif" gives "/a/" and "b.tif". Without a slash the index is -1, so the folder is empty
  // and the whole text is the file name.
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return {path.left(slash + 1), path.mid(slash + 1)};
}

// For comparing only; the list keeps the spelling it was given. Links and ".." are resolved, which
// needs an existing file: for others Qt answers an empty path and the absolute one stands in.
QString canonical(const QString& path) {
  const QString c = QFileInfo(path).canonicalFilePath();
  return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

}  // namespace

QString fileInformation(const QString& path) {
  FileValues v;
  // What was read before a failure stays.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("File information incomplete: %1").arg(path), [&] {
    if (isDesign(path))
      readDesign(path, v);
    else
      readImage(path, v);
  });
  // Width decides, not the failure itself: a design that broke off after its width is still shown
  // with what was read.
  if (v.width == 0) return dialogs::textOf(kTextError);
  return formatValues(QString::fromUtf8(kInformationFormat),
                      {path, v.width, v.height, v.drop, v.resX, v.resY, v.design, v.date});
}

void CDirectoryViewCtrl::addFiles() {
  if (!isEnabled()) return;
  ComPtr<ISelectionDlg> dialog;
  VEYRA_CHECK(createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(dialog.Get());
  VEYRA_CHECK(dialog->SetRequirements(0, 2, 0), dialog.Get());
  long chosen = 0;
  // Goes into the dialog as the initial path and is read afterwards as the chosen names, separated
  // by "|".
  QString names = initialPath_;
  unsigned int count = 0;
  _structImportParameters parameters{};
  VEYRA_CHECK(dialog->ShowCAMFileSB(&chosen, &names, &count, &parameters), dialog.Get());
  if (!chosen) return;
  QStringList list;
  // The search starts at 1, so a leading "|" doesn't count as a separator: "|a.tif" is the one
  // name "a.tif". "a.tif|b.tif|" splits into three, and the empty last one is dropped.
  if (names.indexOf(QLatin1Char('|'), 1) < 0) {
    list << QString(names).remove(QLatin1Char('|'));
  } else {
    list = names.split(QLatin1Char('|'));
    if (list.last().isEmpty()) list.removeLast();
  }
  addPaths(list);
}

void CDirectoryViewCtrl::addPaths(const QStringList& names) {
  for (const QString& name : names) {
    if (QFileInfo(name).isFile()) {
      const QString known = canonical(name);
      // A file already listed under another spelling is passed over without a message.
      if (std::none_of(paths_.begin(), paths_.end(), [&](const QString& p) { return canonical(p) == known; })) {
        paths_ << name;
        // A placeholder until buildInformation. paths_ and infos_ must keep the same length,
        // because both are read by one index.
        infos_ << name;
      }
      continue;
    }
    dialogs::askCustom(dialogs::textOf(kTextError), formatValues(dialogs::textOf(kTextMissing), {name}).left(1024),
                       MB_ICONERROR);
  }
  // The information has to come before the tree, whose items copy it. Both cover the whole list,
  // so files added earlier are read again too.
  buildInformation();
  rebuildTree();
  update();
}

void CDirectoryViewCtrl::buildInformation() {
  for (qsizetype i = 0; i < paths_.size(); ++i) {
    infos_[i] = fileInformation(paths_[i]);
    QThread::yieldCurrentThread();
  }
}

// Makes the tree anew from the lists. A folder item is searched by its exact text and added when
// its first file comes up. Without a tree the lists stand alone, though the count still rises.
void CDirectoryViewCtrl::rebuildTree() {
  ++rebuilds_;
  if (!tree_) return;
  tree_->CleanItemData();
  tree_->clear();
  for (qsizetype i = 0; i < paths_.size(); ++i) {
    const auto [folder, file] = splitPath(paths_[i]);
    QTreeWidgetItem* parent = nullptr;
    for (int k = 0; k < tree_->topLevelItemCount() && !parent; ++k)
      if (tree_->topLevelItem(k)->text(0) == folder) parent = tree_->topLevelItem(k);
    if (!parent) {
      parent = tree_->addItem(nullptr, folder, std::make_unique<Entry>(folder, folder));
      parent->setIcon(0, QIcon());
    }
    tree_->addItem(parent, file, std::make_unique<Entry>(infos_[i], paths_[i]));
    parent->setExpanded(true);
  }
}

// The reverse of rebuildTree; tree_ must exist. The lists take on the tree's order, and a folder
// without files leaves nothing in them. The information is taken from the items, so no file is
// read again.
void CDirectoryViewCtrl::takeBackFromTree() {
  paths_.clear();
  infos_.clear();
  for (int k = 0; k < tree_->topLevelItemCount(); ++k) {
    const QTreeWidgetItem* folder = tree_->topLevelItem(k);
    for (int c = 0; c < folder->childCount(); ++c) {
      const widgets::TreeItemData* data = widgets::CTreeCtrlCh::itemData(folder->child(c));
      if (!data) continue;
      paths_ << data->text();
      infos_ << data->displayName();
    }
  }
}

// Compares the text exactly, unlike addPaths: another spelling or letter case removes nothing.
// Both lists lose the same index, which keeps them in step.
void CDirectoryViewCtrl::removeFirst(const QString& path) {
  const qsizetype i = paths_.indexOf(path);
  if (i < 0) return;
  paths_.removeAt(i);
  infos_.removeAt(i);
}

}  // namespace veyra::controls::directory_view
