// The open dialog's answers to the user's choice: the import options of the chosen
// extension, the preview of one file, the requirements, and OK held back while they fail.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "framework/veyra_exception.h"
#include "ui/dialogs/user_messages.h"
#include "ui/selection/error_numbers.h"
#include "ui/selection/file_dialog.h"
#include "ui/selection/import_options.h"
#include "ui/selection/preview_pages.h"
#include "ui/selection/save_options.h"
#include "ui/selection/selection_settings.h"

namespace veyra::selection {
namespace {

constexpr int kMostToCombine = 64;

// Compared in lower case, so "A.TIF" counts as well.
bool isTiff(const QString& name) { return name.toLower().endsWith(QStringLiteral(".tif")); }

}  // namespace

// Runs on every change of the list's current file or of the name field. The stored options are
// read before the boxes are enabled, because enableOptions restores invert from keptInvert_ and
// unticks what does not suit the selection.
void CVeyraFileDialog::onNameChange() {
  VEYRA_HANDLER_TRY
  // A name not looked at yet is not held back: the poll looks at it, and OK looks again.
  if (currentPath() != lastPolled_) okAllowed_ = true;
  applyOkState();
  if (!setup_.open) return;
  // pollSelection stops the timer when a look fails, so a new name has to start it again. Before
  // the dialog is visible this is left to showEvent.
  if (!poll_.isActive() && isVisible()) poll_.start();
  if (!combine_) return;
  readStoredOptions(currentPath());
  if (fileMode() == ExistingFiles) enableOptions(currentNames());
  VEYRA_HANDLER_CATCH
}

void CVeyraFileDialog::readStoredOptions(const QString& path) {
  const std::optional<QString> extension = optionExtension(path);
  // The stored state is applied only when the extension changes. Going from one .tif to another
  // keeps what the user has ticked since.
  if (!extension || *extension == lastExtension_) return;
  lastExtension_ = *extension;
  const ComPtr<IGeneralSettings> s = settings();
  const std::pair<ImportOption, QCheckBox*> options[] = {
      {ImportOption_Combine, combine_}, {ImportOption_Invert, invert_}, {ImportOption_Rotate, rotate_}};
  for (const auto& [option, box] : options) {
    QString stored;
    VEYRA_CHECK(s->GetImportParameter(&stored, option), s.Get());
    if (const std::optional<bool> on = storedOption(stored, *extension)) {
      box->setChecked(*on);
      // setChecked does not emit clicked, the signal that otherwise updates keptInvert_, so it is
      // set by hand here.
      if (box == invert_) keptInvert_ = *on;
    }
  }
}

void CVeyraFileDialog::enableOptions(const QStringList& names) {
  const bool anyTiff = std::ranges::any_of(names, isTiff);
  rotate_->setEnabled(anyTiff);
  invert_->setEnabled(anyTiff);
  // Invert is shown unticked while no TIFF is selected, but keptInvert_ remembers the tick and
  // brings it back with the next TIFF.
  if (anyTiff) {
    invert_->setChecked(keptInvert_);
  } else if (invert_->isChecked()) {
    keptInvert_ = true;
    invert_->setChecked(false);
  }
  if (names.size() < 2) {
    combine_->setChecked(false);
    combine_->setEnabled(false);
    return;
  }
  // With 65 names a ticked box is cleared before the warning, so further changes of the selection
  // do not warn again unless it is ticked anew.
  if (names.size() > kMostToCombine && combine_->isChecked()) {
    combine_->setChecked(false);
    dialogs::showWarning(err::TooManyToCombine);
  }
  combine_->setEnabled(names.size() <= kMostToCombine);
}

void CVeyraFileDialog::storeOptions() {
  const std::optional<QString> extension = optionExtension(currentPath());
  if (!extension) return;
  const ComPtr<IGeneralSettings> s = settings();
  const std::pair<ImportOption, QCheckBox*> options[] = {
      {ImportOption_Combine, combine_}, {ImportOption_Invert, invert_}, {ImportOption_Rotate, rotate_}};
  // Each option is read again before it is written, since withOption builds the new text from the
  // stored one and changes it for this extension.
  for (const auto& [option, box] : options) {
    QString stored;
    VEYRA_CHECK(s->GetImportParameter(&stored, option), s.Get());
    VEYRA_CHECK(s->SetImportParameter(withOption(stored, *extension, box->isChecked()), option), s.Get());
  }
}

void CVeyraFileDialog::onFolderChange() {
  if (!setup_.open) return;
  // Clearing the field emits textChanged, so onNameChange runs for the new folder too. When
  // saving, the typed name survives a change of folder.
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->clear();
}

void CVeyraFileDialog::onTypeChange() {
  VEYRA_HANDLER_TRY
  if (!saveOptions_) return;
  const int before = saveOptions_->height();
  saveOptions_->typeChanged(this);
  // The dialog grows or shrinks with its option rows.
  if (isVisible()) resize(width(), height() + saveOptions_->height() - before);
  VEYRA_HANDLER_CATCH
}

// Looks at the selection once per changed path and decides whether OK may be used. The timer calls
// it every second, and accept calls it directly to get an answer at once.
void CVeyraFileDialog::pollSelection() {
  VEYRA_HANDLER_TRY
  const QString path = currentPath();
  if (path == lastPolled_) return;
  // Remembered before the look, so a path that fails is not tried again on each tick.
  lastPolled_ = path;
  QStringList names;
  for (const QString& n : currentNames())
    if (!n.isEmpty() && QFileInfo::exists(n)) names << n;
  // Names that do not exist were dropped above. If none is left, OK is held back until the path
  // changes or accept looks again.
  if (names.isEmpty()) {
    setOkAllowed(false);
    return;
  }
  bool ok = true;
  if (names.size() == 1 && pages_)
    ok = loadPreview(names.front());  // the preview checks the design itself
  else
    ok = designsMeet(names, requirements_, makeDesign_);
  if (names.size() > 1 && pages_) pages_->clear();
  setOkAllowed(ok);
  // Qt enables its button only on its own changes, not after ours.
  if (ok)
    if (QPushButton* button = okButton()) button->setEnabled(true);
  // Every look that ends normally has left by here; the lines after the handler run only when an
  // exception was caught.
  return;
  VEYRA_HANDLER_CATCH
  // A selection that could not be looked at is not taken.
  poll_.stop();
  if (pages_) pages_->clear();
  setOkAllowed(false);
}

bool CVeyraFileDialog::loadPreview(const QString& name) {
  // A folder needs no preview and must not hold OK back, since Qt's accept opens it instead of
  // returning it.
  if (QFileInfo(name).isDir()) return true;
  const bool design = name.toLower().endsWith(QStringLiteral(".ziz"));
  // The requirements are checked for designs only; other files go through the import preview,
  // whose own usable flag decides.
  const FilePreview p = design ? previewOfDesign(name, requirements_, makeDesign_) : previewOfImport(name);
  pages_->show(p);
  return p.usable;
}

void CVeyraFileDialog::completeSaveName() {
  auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!edit || edit->text().isEmpty() || edit->text().contains(u'.')) return;
  // typeIndex counts from 1 and gives 0 when no filter matches; value(-1) then answers an empty
  // FileType instead of reading outside the list.
  const QString description = types_.value(typeIndex() - 1).description;
  edit->setText(edit->text() + extensionOfDescription(description));
}

void CVeyraFileDialog::setOkAllowed(bool allowed) {
  okAllowed_ = allowed;
  applyOkState();
}

// Only ever disables the button. Enabling it after a good look is done in pollSelection.
void CVeyraFileDialog::applyOkState() {
  // Qt enables its button again on every change of the selection.
  if (okAllowed_) return;
  if (QPushButton* ok = okButton()) ok->setEnabled(false);
}

void CVeyraFileDialog::accept() {
  VEYRA_HANDLER_TRY
  if (setup_.open) {
    // Forgetting the last path forces a fresh look, so a file deleted since the last tick, or a
    // name typed less than a second ago, is judged before OK goes through.
    lastPolled_.clear();
    pollSelection();
    if (!okAllowed_) return;
    // The throw ends in the handler below, before anything is stored or accepted, so the dialog
    // stays open.
    for (const QString& name : selectedFiles())
      if (fileMode() == ExistingFiles && name.contains(u'|')) VEYRA_THROW_TEXT(err::FileNameHoldsSeparator, name);
  }
  if (!setup_.open) {
    // A pattern left in the name ("*.tif") names no file to write.
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit && (edit->text().contains(u'*') || edit->text().contains(u'?'))) return;
    completeSaveName();
  }
  if (setup_.open && setup_.withOverview && combine_) storeOptions();
  // Passing true also stores the view mode. When the dialog closes, done stores the place again
  // without it, so Cancel leaves the remembered view mode alone.
  storeToProfile(true);
  QFileDialog::accept();
  return;
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::selection
