/*
 * Runs the option panel of the save dialog and reads its state into the export record. Most of the
 * work starts in typeChanged: it gives the file name its extension, shows or hides the profile
 * row, empties the option rows and, for types with an export filter, lets askFilter fill them
 * again before the height is set from what is left showing. Picking another output choice takes
 * the same path, because the choice is part of what the filter is asked. The profile fields come
 * from the settings and change by browsing, not with the file type.
 */
#include "ui/selection/save_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>

#include "document/models/final_destroy_ptr.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/export_filter.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "tagfile/bin_archiver.h"
#include "ui/selection/file_dialog.h"
#include "ui/selection/selection_settings.h"
#include "ui/selection/selection_texts.h"

namespace veyra::selection {
namespace {

constexpr int kRowHeight = 24;
constexpr int kMargin = 10;
// Types whose options the export filter is not asked for; the last six hide both options.
const QStringList kNoFilterTypes = {QStringLiteral(".ziz"), QStringLiteral(".GPH"), QStringLiteral(".GPM"),
                                    QStringLiteral(".stp"), QStringLiteral(".cds"), QStringLiteral(".xml"),
                                    QStringLiteral(".XML")};

// Of the listed types only .ziz keeps the output choice and the on/off box in view, though
// disabled. The comparison is case-sensitive, so .xml and .XML each need their entry.
bool hidesOptions(const QString& extension) {
  return kNoFilterTypes.contains(extension) && extension != QStringLiteral(".ziz");
}

// Row 1 sits above the profile and keeps its place. Later rows give way: row 2 is at 2 * 35 = 70
// without the profile and at 105 with it, the profile then taking 70.
int rowTop(int row, bool profileShown) { return row * kRowStep + (row >= 2 && profileShown ? kRowStep : 0); }

template <class T>
T* make(QWidget* parent, const char* id) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(id));
  return w;
}

// Relies on the combo box's default QStandardItemModel; with another model, or no such entry,
// nothing happens. A disabled entry can no longer be picked, but the current index does not move
// away from it by itself.
void setEntryEnabled(QComboBox* box, int entry, bool on) {
  if (auto* model = qobject_cast<QStandardItemModel*>(box->model()))
    if (QStandardItem* item = model->item(entry)) item->setEnabled(on);
}

QString profileNameOf(const QString& path) {
  if (path.isEmpty()) return {};
  HRESULT hr = S_OK;
  ComPtr<IZizEmbeddedProfile> reader = createInstance<IZizEmbeddedProfile>(CLSID_ZizEmbeddedProfile, &hr);
  if (FAILED(hr) || !reader) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  const CFinalDestroyPtr<IZizEmbeddedProfile> owned(std::move(reader));  // ended, not only released
  QString name;
  VEYRA_CHECK(owned->GetAnyCMYKProfileName(path, &name), owned.get());
  return name;
}

}  // namespace

SaveOptions::SaveOptions(QWidget* parent)
    : QWidget(parent),
      output_(make<QComboBox>(this, "21126")),
      onOff_(make<QCheckBox>(this, "21127")),
      pathLabel_(make<QLabel>(this, "21147")),
      nameLabel_(make<QLabel>(this, "21148")),
      path_(make<QLineEdit>(this, "21215")),
      name_(make<QLineEdit>(this, "21216")),
      browse_(make<QPushButton>(this, "21217")) {
  setObjectName(QStringLiteral("17023"));
  output_->setGeometry(0, 0, 240, kRowHeight);
  for (int t : {text::OutputChoice1, text::OutputChoice2, text::OutputChoice3}) output_->addItem(text::of(t));
  output_->setCurrentIndex(0);
  onOff_->setText(tr("&Embed the colour profile"));
  onOff_->setGeometry(260, 0, 260, kRowHeight);
  onOff_->setChecked(true);
  for (int k = 0; k < kOptionRows; ++k) {
    const QByteArray check = QByteArray::number(21142 + k), list = QByteArray::number(21137 + k),
                     label = QByteArray::number(21132 + k);
    checks_[k] = make<QCheckBox>(this, check.constData());
    lists_[k] = make<QComboBox>(this, list.constData());
    listLabels_[k] = make<QLabel>(this, label.constData());
    // The positions assume a shown profile, as profileShown_ does at the start. showProfile later
    // shifts rows by a difference and would misplace them if the two disagreed.
    const int row = k + 1, top = rowTop(row, true);
    checks_[k]->setGeometry(0, top, 240, kRowHeight);
    listLabels_[k]->setGeometry(260, top, 110, kRowHeight);
    lists_[k]->setGeometry(370, top, 180, kRowHeight);
    connect(lists_[k], &QComboBox::activated, this, [this, k] { listChosen(k); });
  }
  const int profileTop = kRowStep * 2;
  pathLabel_->setText(tr("Profile:"));
  pathLabel_->setGeometry(0, profileTop, 60, kRowHeight);
  path_->setGeometry(60, profileTop, 200, kRowHeight);
  browse_->setGeometry(264, profileTop, 28, kRowHeight);
  browse_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  browse_->setToolTip(tr("Choose a colour profile"));
  nameLabel_->setText(tr("Name:"));
  nameLabel_->setGeometry(300, profileTop, 50, kRowHeight);
  name_->setGeometry(350, profileTop, 200, kRowHeight);
  name_->setReadOnly(true);
  setMinimumWidth(560);
  connect(browse_, &QPushButton::clicked, this, [this] {
    VEYRA_HANDLER_TRY
    browseProfile();
    VEYRA_HANDLER_CATCH
  });
  // clicked comes from the user and not from setChecked, so keptOnOff_ holds the user's wish even
  // while typeChanged or askFilter clears the box.
  connect(onOff_, &QCheckBox::clicked, this, [this](bool on) { keptOnOff_ = on; });
  // activated is likewise not sent by setCurrentIndex, so the correction in fitOutputChoice does
  // not start another round. Before the first typeChanged there is no dialog to work on.
  connect(output_, &QComboBox::activated, this, [this] {
    if (dialog_) typeChanged(dialog_);
  });
  VEYRA_HANDLER_TRY
  prepareProfile();
  VEYRA_HANDLER_CATCH
  onOff_->setEnabled(false);
  output_->setEnabled(false);
  for (int k = 0; k < kOptionRows; ++k) checks_[k]->hide(), lists_[k]->hide(), listLabels_[k]->hide();
  setFixedHeight(output_->geometry().bottom() + 1 + kMargin);
}

void SaveOptions::prepareProfile() {
  const ComPtr<IGeneralSettings> s = settings();
  QString path;
  VEYRA_CHECK(s->GetSaveAsRGBProfileString(&path), s.Get());
  if (path.isEmpty()) VEYRA_CHECK(s->GetMonitorProfileString(&path), s.Get());
  path_->setText(path);
  name_->setText(profileNameOf(path));
}

void SaveOptions::browseProfile() {
  if (path_->text().isEmpty()) prepareProfile();
  QFileDialog chooser(this, QString(), path_->text());
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  chooser.setFileMode(QFileDialog::ExistingFile);
  QStringList filters;
  const QStringList parts = text::of(text::ProfileTypes).split(u'|', Qt::SkipEmptyParts);
  // The pieces alternate between description and pattern; only the descriptions become name
  // filters, and a last piece without a partner is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
  chooser.setNameFilters(filters);
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  const QString chosen = chooser.selectedFiles().front();
  CBinFileArchiver proof;  // a profile that cannot be opened is told by its own error
  proof.Open(chosen, FileService_File64, 64);
  proof.Close();
  // Read before anything is changed: if this or the opening above throws, both fields and the
  // stored setting keep the old profile.
  const QString name = profileNameOf(chosen);
  path_->setText(chosen);
  name_->setText(name);
  const ComPtr<IGeneralSettings> s = settings();
  VEYRA_CHECK(s->SetSaveAsRGBProfileString(chosen), s.Get());
}

void SaveOptions::showProfile(bool shown) {
  for (QWidget* w : std::initializer_list<QWidget*>{pathLabel_, nameLabel_, path_, name_, browse_}) {
    w->setVisible(shown);
    w->setEnabled(shown);
  }
  // Rows move by a difference, so a second call with the same state must not shift them again.
  if (shown == profileShown_) return;
  profileShown_ = shown;
  const int by = shown ? kRowStep : -kRowStep;
  // Index 1 is row 2, the first one below the profile: hiding the profile takes it from 105 up to
  // 70.
  for (int k = 1; k < kOptionRows; ++k) {
    for (QWidget* w : std::initializer_list<QWidget*>{checks_[k], lists_[k], listLabels_[k]})
      w->move(w->x(), w->y() + by);
  }
}

void SaveOptions::typeChanged(CVeyraFileDialog* dialog) {
  // A call that arrives while the rows are being rebuilt returns at once. Clear resets the flag
  // also when something throws; otherwise the panel would ignore every later type change.
  if (handling_) return;
  handling_ = true;
  dialog_ = dialog;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{handling_};
  try {
    // typeIndex counts from 1, the list from 0; value() answers an index out of range with an
    // empty type.
    const QString description = dialog->fileTypes().value(dialog->typeIndex() - 1).description;
    const QString extension = extensionOfDescription(description);
    const QString lower = extension.toLower();
    showProfile(lower == QStringLiteral(".tif") || lower == QStringLiteral(".tiff"));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit && !extension.isEmpty()) {
      // From the last "." on: "v1.2.ziz" becomes "v1.2.tif", not "v1.tif".
      const QString name = edit->text();
      const qsizetype dot = name.lastIndexOf(u'.');
      // The other two cases: an empty name becomes "*.tif", and a name without a dot, such as
      // "flower", becomes "flower.tif".
      edit->setText(name.isEmpty() ? u'*' + extension : dot < 0 ? name + extension : name.left(dot) + extension);
    }
    for (int k = 0; k < kOptionRows; ++k) {
      // The rows must be empty before askFilter, as show appends to the lists and does not touch
      // rows the filter leaves unused.
      lists_[k]->clear();
      checks_[k]->hide(), lists_[k]->hide(), listLabels_[k]->hide();
    }
    output_->setVisible(!hidesOptions(extension));
    onOff_->setVisible(!hidesOptions(extension));
    if (!kNoFilterTypes.contains(extension)) {
      askFilter(edit ? edit->text() : QString());
    } else if (extension == QStringLiteral(".ziz")) {
      // keptOnOff_ is left alone, so the next type whose filter supports the option gets the
      // user's tick back.
      onOff_->setChecked(false);
      onOff_->setEnabled(false);
      output_->setEnabled(false);
    }
    resizeFor(extension);
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, CVeyraException::Unexpected);
  }
}

void SaveOptions::askFilter(const QString& fileName) {
  HRESULT hr = S_OK;
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_ExportFilter, &hr);
  if (FAILED(hr) || !create) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // The name as UTF-16 with its terminating NUL.
  std::u16string name = fileName.toStdU16String();
  name.push_back(u'\0');
  // The size is in bytes and counts the NUL: "a.tif" has 5 characters, which makes 2 * 5 + 2 = 12.
  VEYRA_CHECK(
      create->Create(reinterpret_cast<unsigned char*>(name.data()), static_cast<unsigned int>(2 * fileName.size() + 2)),
      create.Get());
  ComPtr<IExportFilter> filter;
  VEYRA_CHECK(queryInterface(create.Get(), filter.ReleaseAndGetAddressOf()), create.Get());
  char onOff = 0, choice = 0;
  VEYRA_CHECK(filter->SupportsOnOffOption(&onOff), filter.Get());
  onOff_->setEnabled(onOff != 0);
  onOff_->setChecked(onOff != 0 && keptOnOff_);
  VEYRA_CHECK(filter->SupportsOutputChoice(&choice), filter.Get());
  output_->setEnabled(choice != 0);
  ComPtr<IPattern> design;
  // Without an application or an active pattern, design stays null: the output choice is left as
  // it is and the filter is asked for its options without a design.
  if (CVeyraAppItf* app = DllGetVeyraAppItf()) app->GetActivePattern(design.ReleaseAndGetAddressOf());
  if (design) {
    ComPtr<IScreenInfoHeader> header;
    VEYRA_CHECK(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design.Get());
    unsigned short screens = 0;
    if (header) VEYRA_CHECK(header->GetNrOfScreens(0, &screens), header.Get());
    fitOutputChoice(screens);
  }
  // Read after fitOutputChoice, which may have put the index back to 0. Only 1 and 2 are passed
  // on; any other index, -1 included, goes as 0.
  const int index = output_->currentIndex();
  QString description;
  VEYRA_CHECK(filter->GetExportOptions(design.Get(), index == 1 || index == 2 ? index : 0, &description), filter.Get());
  if (!description.isEmpty()) show(parseExportOptions(description));
}

// The second and third choices need at least two screens. With one screen and the third chosen,
// both are disabled and the index goes from 2 to 0; with two screens the choice stays.
void SaveOptions::fitOutputChoice(unsigned int screens) {
  const bool several = screens > 1;
  setEntryEnabled(output_, 1, several);
  setEntryEnabled(output_, 2, several);
  if (output_->currentIndex() > 0 && screens < 2) output_->setCurrentIndex(0);
  if (output_->currentIndex() < 0 && output_->count() > 0) output_->setCurrentIndex(0);
}

void SaveOptions::show(const ExportOptions& options) {
  for (qsizetype k = 0; k < options.checks.size() && k < kOptionRows; ++k) {
    checks_[k]->setText(options.checks[k].label);
    checks_[k]->setChecked(options.checks[k].on);
    checks_[k]->show();
  }
  // The items go in before the index, which an empty list would not accept. Entries beyond
  // kOptionRows are dropped.
  for (qsizetype k = 0; k < options.lists.size() && k < kOptionRows; ++k) {
    lists_[k]->addItems(options.lists[k].items);
    lists_[k]->setCurrentIndex(options.lists[k].index);
    listLabels_[k]->setText(options.lists[k].label);
    lists_[k]->show();
    listLabels_[k]->show();
  }
}

void SaveOptions::listChosen(int k) {
  // The profile is used only with the first entry of the first list.
  if (k == 0 && profileShown_)
    for (QWidget* w : std::initializer_list<QWidget*>{pathLabel_, nameLabel_, path_, name_, browse_})
      w->setEnabled(lists_[0]->currentIndex() == 0);
}

int SaveOptions::bottomFor(const QString& extension) const {
  if (hidesOptions(extension)) return output_->geometry().top();
  int n = 0;
  for (int k = 0; k < kOptionRows; ++k) {
    // isHidden tells whether the row itself was hidden; isVisible would also be false while the
    // dialog is not yet on screen, and the panel would come out too low. n is the last row in use,
    // so rows 1 and 3 alone give 3.
    if (!checks_[k]->isHidden()) n = std::max(n, k + 1);
    if (!lists_[k]->isHidden()) n = std::max(n, k + 1);
  }
  // With no rows the output choice ends at pixel 23 and the height is 23 + 1 + 10 = 34. With two
  // rows and the profile, the second list ends at 128 and the height is 139.
  const QWidget* last = n == 0                                          ? static_cast<QWidget*>(output_)
                        : n == 1 && extension == QStringLiteral(".tif") ? static_cast<QWidget*>(name_)
                                                                        : static_cast<QWidget*>(lists_[n - 1]);
  // A TIFF's profile is never cut off, also when the filter offers no rows.
  const int bottom = std::max(last->geometry().bottom(), profileShown_ ? name_->geometry().bottom() : 0);
  return bottom + 1 + kMargin;
}

void SaveOptions::resizeFor(const QString& extension) { setFixedHeight(bottomFor(extension)); }

void SaveOptions::fill(_structExportParameters& r) const {
  r.bstrProfileName = name_->text();
  r.bstrProfilePath = path_->text();
  for (int k = 0; k < kOptionRows; ++k) {
    r.aboOptionChecks[k] = checks_[k]->isChecked() ? 1 : 0;
    // A hidden list counts as entry 0, and so does one without a current entry, whose index is -1.
    r.ainOptionLists[k] = lists_[k]->isHidden() ? 0 : std::max(0, lists_[k]->currentIndex());
  }
  r.boOnOff = onOff_->isChecked() ? 1 : 0;
  r.inOutputChoice = std::max(0, output_->currentIndex());
}

}  // namespace veyra::selection
