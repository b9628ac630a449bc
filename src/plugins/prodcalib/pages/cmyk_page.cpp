/*
 * Lets the user pick a stored calibration for each ink and a profile file for the bundle, and
 * hands the picks back as names. Tree, label and pair of record entries belong together through
 * the ink's index. RefillCMYKTrees has to fill the trees before LoadCMYKValues can select a
 * record's names in them. User clicks run through inkSelected and inkCleared, while
 * GetCMYKSelection reads the trees again and asks the calibrator whether the names still exist.
 * Code that changes a tree itself blocks its signals or puts the modified flag back, so that such
 * changes do not count as edits.
 */
#include "cmyk_page.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidgetItem>
#include <functional>
#include <vector>

#include "../user_texts.h"
#include "framework/catching.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/icc.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/error_numbers.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/two_level_tree.h"

namespace veyra::prodcalib {
namespace {

// Display text for an ink without a calibration. GetCMYKSelection reads the trees and not the
// labels, so this text is never taken for a name.
constexpr const char* kNone = "---";
// Little CMS 1 format codes of 8-bit CMYK and 16-bit XYZ.
constexpr int kCmyk8 = 0x60021;
// The colour space sits from bit 16 up, the channel count from bit 3 and the bytes per channel in
// the low bits: 0x1A is 3 * 8 + 2, three channels of two bytes. The arrays in testProfile must
// match these layouts.
constexpr int kXyz16 = 0x9001A;
constexpr int kNoPrecalculation = 256;

// A tree whose right click clears the ink.
class CInkTree final : public widgets::C2DTreeCtrl {
 public:
  // May stay empty; the event handler tests it before the call.
  std::function<void()> onRightClick;
  using C2DTreeCtrl::C2DTreeCtrl;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (onRightClick) onRightClick();
    // Accepting the event keeps it from going on to the parent widget, which might answer the same
    // click.
    e->accept();
  }
};

// One pixel of full cyan through the profile: a file that does not convert fails with 4600.
void testProfile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gets the same error as one that does not convert, so TakeProfile
  // reports both alike.
  if (!file.open(QIODevice::ReadOnly)) VEYRA_THROW_TEXT(colour_conversion::err::ConversionFailed, path);
  QByteArray bytes = file.readAll();
  HRESULT hr = S_OK;
  const ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  // A missing converter is no fault of the profile. Its different error passes the tolerating call
  // in TakeProfile and ends in the handler of the caller.
  if (!icc) VEYRA_THROW(CVeyraException::Unexpected);
  // The bytes live to the end of the function and so outlast the transform below.
  VEYRA_CHECK(icc->LCMSSetSrcProfileFromMem(bytes.data(), int(bytes.size())), icc.Get());
  VEYRA_CHECK(icc->LCMSSetVirtualDstProfile(VirtualProfile_XYZ_D50), icc.Get());
  unsigned char cmyk[4] = {255, 0, 0, 0};
  unsigned short xyz[3] = {};
  // The resulting XYZ is not looked at; what counts is whether the call succeeds.
  VEYRA_CHECK(icc->LCMSDoTransform(-1, kCmyk8, cmyk, kXyz16, xyz, 1, kNoPrecalculation), icc.Get());
}

}  // namespace

CPCPCMYKDlg::CPCPCMYKDlg(QWidget* parent)
    : CCalibrationPage(parent),
      profileName_(new QLineEdit(this)),
      profileFile_(new QLineEdit(this)),
      browse_(new QPushButton(tr("..."), this)) {
  setObjectName(QString::number(kTemplate));
  auto* grid = new QGridLayout(this);
  const QString inkNames[kInks] = {tr("Cyan"), tr("Magenta"), tr("Yellow"), tr("Black")};
  for (int ink = 0; ink < kInks; ++ink) {
    auto* tree = new CInkTree(this);
    trees_[ink] = tree;
    labels_[ink] = new QLabel(QLatin1String(kNone), this);
    grid->addWidget(new QLabel(inkNames[ink], this), 0, ink);
    grid->addWidget(tree, 1, ink);
    grid->addWidget(labels_[ink], 2, ink);
    // The index is captured by value, since the loop variable is gone by the time a signal
    // arrives.
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this, ink] { inkSelected(ink); });
    tree->onRightClick = [this, ink] { inkCleared(ink); };
  }
  grid->addWidget(new QLabel(tr("Profile name:"), this), 3, 0);
  grid->addWidget(profileName_, 3, 1, 1, 3);
  grid->addWidget(new QLabel(tr("Profile file:"), this), 4, 0);
  grid->addWidget(profileFile_, 4, 1, 1, 2);
  grid->addWidget(browse_, 4, 3);
  // The field shows just a file name. The full path is kept in profilePath_, which typing here
  // could not change.
  profileFile_->setReadOnly(true);
  connect(browse_, &QPushButton::clicked, this, [this] { browseProfile(); });
  // The trees must exist before they are filled. The guard keeps a calibrator failure from leaving
  // the constructor, so the page still opens.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { RefillCMYKTrees(); });
}

QString CPCPCMYKDlg::inkLabel(int ink) const { return labels_[ink]->text(); }

QString CPCPCMYKDlg::profileName() const { return profileName_->text(); }

void CPCPCMYKDlg::inkSelected(int ink) {
  QString customer, calibration;
  // A row that yields no calibration name leaves the label as it was, though the page counts as
  // modified either way.
  if (trees_[ink]->GetSelectedItemData(customer, calibration) && !calibration.isEmpty())
    labels_[ink]->setText(calibration);
  SetModified(true);
}

void CPCPCMYKDlg::inkCleared(int ink) {
  // clearSelection below can emit itemSelectionChanged, and inkSelected then sets the modified
  // flag. Saving the flag and restoring it at the end undoes that.
  const bool was = IsModified();
  labels_[ink]->setText(QLatin1String(kNone));
  trees_[ink]->CollapseAll();
  trees_[ink]->clearSelection();
  // Qt keeps the current item apart from the selection, so it has to be reset on its own.
  trees_[ink]->setCurrentItem(nullptr);
  SetModified(was);
}

void CPCPCMYKDlg::RefillCMYKTrees() {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  QStringList customers;
  unsigned int n = 0;
  VEYRA_CHECK(c->GetAllCustomersWithProdProcesses(&customers, &n), c.Get());
  // Everything is read before a tree is touched: if the calibrator fails, the exception leaves the
  // old rows in place. One reading also serves the trees of all four inks.
  std::vector<std::pair<QString, QStringList>> content;
  for (const QString& customer : customers) {
    QStringList names;
    unsigned int count = 0;
    VEYRA_CHECK(c->GetAllCalibrationsOfCustomer(customer, &names, &count), c.Get());
    content.emplace_back(customer, names);
  }
  const bool was = IsModified();
  for (widgets::C2DTreeCtrl* tree : trees_) {
    // Clearing a tree drops its selection, and without the block inkSelected would run in the
    // middle of the refill.
    const QSignalBlocker quiet(tree);
    tree->clear();
    for (const auto& [customer, names] : content) {
      // The tree owns the customer row and that row owns its calibrations, so the next clear
      // deletes them together.
      auto* top = new QTreeWidgetItem(tree, QStringList(customer));
      for (const QString& name : names) new QTreeWidgetItem(top, QStringList(name));
    }
    tree->sortItems(0, Qt::AscendingOrder);
  }
  SetModified(was);
}

void CPCPCMYKDlg::LoadCMYKValues(const CalibrationRecord& r) {
  for (int ink = 0; ink < kInks; ++ink) {
    // Customer and calibration alternate in the record: black, ink 3, uses entries 6 and 7.
    const QString& customer = r.inks[2 * ink];
    const QString& calibration = r.inks[2 * ink + 1];
    const QSignalBlocker quiet(trees_[ink]);
    if (!customer.isEmpty() && !calibration.isEmpty()) {
      trees_[ink]->SelectChildItemData(customer, calibration);
      labels_[ink]->setText(calibration);
    } else {
      trees_[ink]->SelectParentItemData(QStringLiteral("default"));
      // There may be no current item when the tree holds no such row.
      if (QTreeWidgetItem* item = trees_[ink]->currentItem()) item->setExpanded(false);
      labels_[ink]->setText(QLatin1String(kNone));
    }
  }
  profilePath_ = r.profileFile;
  profileFile_->setToolTip(profilePath_);
  // Cuts at the last separator of either kind. In "C:\icc\a.icm" the last backslash is at 6, so
  // the text from 7 on remains; in "/icc/a.icm" the search gives -1, the whole string passes and
  // section takes the part after the last slash.
  profileFile_->setText(
      profilePath_.mid(profilePath_.lastIndexOf(QLatin1Char('\\')) + 1).section(QLatin1Char('/'), -1));
  profileName_->setText(r.profileName);
  SetModified(false);
}

void CPCPCMYKDlg::GetCMYKSelection(QString (&names)[2 * kInks]) const {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  for (int ink = 0; ink < kInks; ++ink) {
    QString customer, calibration;
    trees_[ink]->GetSelectedItemData(customer, calibration);
    // -1 means not stored. It also stays -1 when no customer is selected, so both names come back
    // empty and callers need no separate test.
    int id = -1;
    if (!customer.isEmpty()) VEYRA_CHECK(c->GetCalibrationId(customer, calibration, &id), c.Get());
    if (id == -1) customer.clear(), calibration.clear();
    names[2 * ink] = customer;
    names[2 * ink + 1] = calibration;
  }
}

bool CPCPCMYKDlg::CheckCMYKBundle() const {
  bool same = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QString names[2 * kInks];
    GetCMYKSelection(names);
    const ComPtr<ICalibrator> c = publishedCalibrator();
    bool first = true;
    _ETypeOfOutputDevice type{};
    for (int ink = 0; ink < kInks; ++ink) {
      // Inks without a calibration have no device type to compare, so a bundle with one ink or
      // none passes.
      if (names[2 * ink].isEmpty() || names[2 * ink + 1].isEmpty()) continue;
      _ETypeOfOutputDevice t{};
      VEYRA_CHECK(c->GetTypeOfOutputDeviceOfCalibration(names[2 * ink], names[2 * ink + 1], &t), c.Get());
      // The first ink that has a calibration sets the type and later ones are compared with it. If
      // cyan and yellow agree, magenta is empty and black differs, the result is false.
      if (first)
        type = t, first = false;
      else if (t != type)
        same = false;
    }
  });
  // Asked after the loop, so one message appears however many inks differ.
  if (!same) dialogs::showInfo(msg::DeviceTypesDiffer);
  return same;
}

void CPCPCMYKDlg::ClearCMYKPage() {
  for (int ink = 0; ink < kInks; ++ink) {
    // With signals blocked inkSelected does not run, and the modified flag is left as it is.
    const QSignalBlocker quiet(trees_[ink]);
    labels_[ink]->setText(QLatin1String(kNone));
    trees_[ink]->CollapseAll();
    trees_[ink]->clearSelection();
    trees_[ink]->setCurrentItem(nullptr);
  }
  profileName_->clear();
  profileFile_->clear();
  // The path goes together with the field that shows it, or profilePath() would still return the
  // old file.
  profilePath_.clear();
  profileFile_->setToolTip(QString());
}

void CPCPCMYKDlg::TakeProfile(const QString& path) {
  QString name;
  // Both tests come before the first assignment, so a refused file leaves the earlier profile and
  // name on the page. Only ConversionFailed is turned into a message here; other errors go on to
  // the caller.
  if (!tolerating(colour_conversion::err::ConversionFailed, [&] { GetICMProfileNameFromFile(path, &name); })) {
    dialogs::showWarning(msg::NoProfileDescription);
    return;
  }
  if (!tolerating(colour_conversion::err::ConversionFailed, [&] { testProfile(path); })) {
    dialogs::showError(msg::ProfileDoesNotConvert);
    return;
  }
  profilePath_ = path;
  profileFile_->setToolTip(path);
  profileFile_->setText(QFileInfo(path).fileName());
  profileName_->setText(name);
  SetModified(true);
}

void CPCPCMYKDlg::browseProfile() {
  VEYRA_HANDLER_TRY
  QString folder;
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  // Without settings the folder stays empty and the file dialog is opened with no start folder
  // given.
  if (settings) settings->GetDataDir(&folder);
  const QString path = chooseFileToOpen(folder, QStringLiteral("*.icm"),
                                        tr("ICC profiles (*.icm;*.icc)\n*.icm;*.icc\n"), tr("CMYK profile"));
  // An empty path means that no file was chosen, and the page keeps its profile.
  if (!path.isEmpty()) TakeProfile(path);
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::prodcalib
