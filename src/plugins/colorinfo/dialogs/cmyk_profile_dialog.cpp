/*
 * Shows a CMYK profile's description and file name and lets the user browse for another. The path
 * is held as folder and file, split on the way in and joined again by chosenPath. Browsing changes
 * only the dialog's own members and then redraws the labels through fill; nothing is written to
 * the design. The caller reads the result after the dialog closes, and accepted tells whether OK
 * ended it.
 */
#include "cmyk_profile_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialog_texts_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "ui/widgets/veyra_button.h"

namespace veyra::colorinfo {

namespace {

constexpr int kTitleText = 40023, kFilterText = 40024;
// No network button, create prompt, extension different, hide read-only.
constexpr unsigned long kBrowseFlags = 0x22404;
const QString kNone = QStringLiteral("----------");

// The dashes are for display only. The members stay empty, so chosenPath never returns the
// placeholder.
QString shown(const QString& text) { return text.isEmpty() ? kNone : text; }

// Empty when there is no settings store.
QString dataDir() {
  QString dir;
  if (const ComPtr<IGeneralSettings> settings = plugin::settingsStore())
    VEYRA_CHECK(settings->GetDataDir(&dir), settings.Get());
  return dir;
}

// The file chosen with the common selection; empty when it was cancelled.
QString chooseProfile(const QString& initial) {
  ComPtr<ISelectionDlg> dialog;
  const HRESULT hr = createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  long chosen = 0;
  QString file;
  // The call takes both parameter blocks, but nothing is read back from them; only chosen and file
  // decide the result.
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  // The module's filter keeps its pairs apart with "|".
  const QString filter = texts::module(kFilterText).replace(QLatin1Char('|'), QLatin1Char('\n'));
  VEYRA_CHECK(dialog->ShowFileSBEx(1, 0, initial, QStringLiteral("icm"), filter, texts::module(kTitleText),
                                   kBrowseFlags, &chosen, &file, &import, &exportParameters),
              dialog.Get());
  return chosen == 1 ? file : QString();
}

}  // namespace

// The slash stays with the folder, so folder + file gives the path back unchanged. "/icc/a.icc"
// has its last slash at 4 and becomes "/icc/" and "a.icc"; "a.icc" alone has an empty folder.
ProfilePath SplitProfilePath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return {QString(), path};
  return {path.left(slash + 1), path.mid(slash + 1)};
}

// design_ holds a counted reference, so the design outlives the dialog's use of it in
// BrowseProfile. fill comes last because it needs both labels.
CSelectCMYKProfileDialog::CSelectCMYKProfileDialog(IPattern* design, const QString& profilePath,
                                                   const QString& profileName, QWidget* parent)
    : CVeyraCenteredDialog(kTemplate, parent, 0), design_(design), profileName_(profileName) {
  const ProfilePath split = SplitProfilePath(profilePath);
  profileFolder_ = split.folder;
  profileFile_ = split.file;
  setWindowTitle(texts::module(kTemplate));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  description_ = new QLabel(this);
  description_->setObjectName(QString::number(kDescription));
  file_ = new QLabel(this);
  file_->setObjectName(QString::number(kFileName));
  auto* browse = new widgets::CVeyraButton(this);
  browse->SetControlId(kBrowse);
  browse->setObjectName(QString::number(kBrowse));
  browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  connect(browse, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { BrowseProfile(); }); });
  grid->addWidget(description_, 0, 0, 1, 2);
  grid->addWidget(file_, 1, 0);
  grid->addWidget(browse, 1, 1);
  grid->setColumnStretch(0, 1);
  layout->addLayout(grid);
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("2"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  setMinimumWidth(360);
  fill();
}

// The label has just the file name; the folder appears as its tooltip. Call this after every
// change of the three profile strings.
void CSelectCMYKProfileDialog::fill() {
  description_->setText(shown(profileName_));
  file_->setText(shown(profileFile_));
  file_->setToolTip(profileFolder_);
}

// A cancelled selection returns before anything is changed. A current profile without a folder
// starts the selection in the data folder, even if a file name is known.
void CSelectCMYKProfileDialog::BrowseProfile() {
  const QString initial = profileFolder_.isEmpty() ? dataDir() : profileFolder_ + profileFile_;
  const QString path = chooseProfile(initial);
  if (path.isEmpty()) return;
  ComPtr<IZizEmbeddedProfile> profile;
  VEYRA_CHECK(design_->GetProfile(profile.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(profile.Get());
  QString name;
  VEYRA_CHECK(profile->GetAnyCMYKProfileName(path, &name), profile.Get());
  // The members are replaced only after the new description has been read, so folder, file and
  // description always belong to the same profile.
  const ProfilePath split = SplitProfilePath(path);
  profileFolder_ = split.folder;
  profileFile_ = split.file;
  profileName_ = name;
  fill();
}

// The flag is set before the base class ends the dialog, so it already holds when exec returns.
void CSelectCMYKProfileDialog::accept() {
  accepted_ = true;
  CVeyraCenteredDialog::accept();
}

// QDialog also routes Escape here. A path browsed before cancelling stays in chosenPath, so the
// caller must test accepted before using it.
void CSelectCMYKProfileDialog::reject() {
  accepted_ = false;
  CVeyraCenteredDialog::reject();
}

}  // namespace veyra::colorinfo
