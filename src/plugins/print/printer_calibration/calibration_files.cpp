// The file commands of the printer calibration dialog: own profiles (".icm"), 8-ink
// measurement files (".ccl") and their profiles, measurement texts (".txt").
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/oxbrin_profile_io.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "measurement_text.h"
#include "merivel_texts.h"
#include "patch_list.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "printer_calibration_dialog.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::print::printer_calibration {

namespace {

constexpr unsigned long kOpenFlags = 0x1004;  // the file must exist; no read-only box
// Filters are pairs of label and pattern split by "|" and closed by "||". "All Files" lets other
// names through, so OpenCalibrationFile still judges the extension itself.
const QString kProfileFilter = QStringLiteral("ICM Files (*.icm)|*.icm|CCL Files (*.ccl)|*.ccl|All Files (*.*)|*.*||");
const QString kTextFilter = QStringLiteral("TXT Files (*.txt)|*.txt|All Files (*.*)|*.*||");
const QString kSaveFilter = QStringLiteral("ICM Files (*.icm)|*.icm|All Files (*.*)|*.*||");

// Releases the value array that LoadProfile hands out; it is task memory and must go to
// CoTaskMemFree, not to delete[].
struct TaskFree {
  void operator()(double* p) const { CoTaskMemFree(p); }
};

// Asks the transform object for another of its interfaces. A failed query ends in VEYRA_CHECK, so
// callers use the result without a null test.
template <class I>
ComPtr<I> partOf(IICC* transform) {
  ComPtr<I> part;
  VEYRA_CHECK(queryInterface(transform, part.ReleaseAndGetAddressOf()), transform);
  return part;
}

// The last suffix alone, in lower case and without its dot: "Scan.v2.ICM" gives "icm", a name
// without a dot an empty string.
QString extensionOf(const QString& path) { return QFileInfo(path).suffix().toLower(); }

// The 8-ink profile beside its measurement file: the extension alone becomes "icm".
QString inkProfilePath(const QString& measurementPath) {
  // The extra 1 takes off the dot: "scan.ccl" has 8 characters, 8 - 3 - 1 leaves "scan", and the
  // result is "scan.icm". Without a suffix there is no dot to remove, so the whole path is kept.
  const QString suffix = QFileInfo(measurementPath).suffix();
  const QString stem =
      suffix.isEmpty() ? measurementPath : measurementPath.left(measurementPath.size() - suffix.size() - 1);
  return stem + QStringLiteral(".icm");
}

// Null when the registry or its print interface is missing. The query's result is dropped because
// the empty pointer already tells it; installInkProfile turns that into NotInstalled.
ComPtr<IPrintHeaderSettings> printSettings() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  ComPtr<IPrintHeaderSettings> print;
  if (settings) (void)queryInterface(settings.Get(), print.ReleaseAndGetAddressOf());
  return print;
}

PatchList ownProfilePatches(IICC* transform, const QString& path, ProfileInfo* info) {
  const ComPtr<ITREVOProfileIO> io = partOf<ITREVOProfileIO>(transform);
  char own = 0;
  // Asked before loading, so a foreign profile is refused as NotOwnProfile rather than as
  // unreadable.
  VEYRA_CHECK(io->IsTREVOProfile(path, &own), io.Get());
  if (!own) VEYRA_THROW_TEXT(err::NotOwnProfile, path);
  int count = 0;
  double* raw = nullptr;
  VEYRA_CHECK(io->LoadProfile(path, &count, &raw, nullptr, nullptr, nullptr, nullptr, &info->description,
                              &info->printer, &info->media),
              io.Get());
  // Ownership is taken before the count is checked, so the throw below frees the array too.
  const std::unique_ptr<double, TaskFree> values(raw);
  PatchList patches = RgbGrid();
  // The grid needs 1331 × 6 = 7986 values. TakeProfileLab indexes the raw array without knowing
  // its length, so a shorter one has to be stopped here.
  if (!values || count != int(patches.size()) * 6)
    VEYRA_THROW_TEXT(
        err::NotReadable,
        QStringLiteral("%1: %2 values where the grid has %3").arg(path).arg(count).arg(patches.size() * 6));
  TakeProfileLab(patches, values.get());
  return patches;
}

PatchList inkPatches(IICC* transform, const QString& path) {
  const ComPtr<IOxbrinProfileIO> io = partOf<IOxbrinProfileIO>(transform);
  int count = 0;
  // The load comes first: it tells the count, and GetLabSample then hands out the samples by index
  // from the same object.
  VEYRA_CHECK(io->LoadProfile(path, &count), io.Get());
  PatchList patches = InkPatches(count);
  for (int i = 0; i < count; ++i) {
    CalibrationPatch& p = patches[std::size_t(i)];
    double lab[3] = {};
    auto& k = p.inks;
    VEYRA_CHECK(io->GetLabSample(i, &lab[0], &lab[1], &lab[2], &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6], &k[7]),
                io.Get());
    p.lab = {float(lab[0]), float(lab[1]), float(lab[2])};
  }
  return patches;
}

// Copies the profile into the colour folder (replacing an earlier copy) and makes it the
// 8-ink file printer's profile.
void installInkProfile(const QString& profile) {
  const QString folder = CPrinterCalibrationDialog::ColourFolder();
  const QString installed = QDir(folder).filePath(QFileInfo(profile).fileName());
  // A profile that already lies in the colour folder is not copied onto itself; it is just made
  // the printer's profile.
  if (QFileInfo(installed).absoluteFilePath() != QFileInfo(profile).absoluteFilePath()) {
    const QString part = installed + QStringLiteral(".part");
    QFile::remove(part);
    // QFile::copy and QFile::rename both refuse to replace an existing file, hence the removals.
    // The chain stops at its first failure, so the earlier copy is removed only once the new one
    // is complete under its ".part" name.
    if (!QFile::copy(profile, part) || (QFile::exists(installed) && !QFile::remove(installed)) ||
        !QFile::rename(part, installed)) {
      QFile::remove(part);
      VEYRA_THROW_TEXT(err::NotInstalled, QStringLiteral("%1 could not be copied into %2").arg(profile, folder));
    }
  }
  const ComPtr<IPrintHeaderSettings> print = printSettings();
  if (!print || FAILED(print->SetLabProfileName(installed)))
    VEYRA_THROW_TEXT(err::NotInstalled, QStringLiteral("%1 could not be made the printer's profile").arg(installed));
}

}  // namespace

QString CPrinterCalibrationDialog::ColourFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icc");
  QDir().mkpath(folder);
  return folder;
}

// Returns an empty path when the user cancels. A chooseFile_ that is set answers in place of the
// dialog and gets the same question.
QString CPrinterCalibrationDialog::choose(bool open, const QString& extension, const QString& filter) {
  FileQuestion q{open, ColourFolder(), extension, filter};
  if (chooseFile_) return chooseFile_(q);
  const ComPtr<ISelectionDlg> selection = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
  if (!selection) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No file selection dialog."));
  // These go in as the folder, extension and filters; name comes back as the chosen path, which
  // counts only when confirmed is set.
  QString name = q.folder + QLatin1Char('/'), ext = q.defaultExtension, filters = q.filter;
  long confirmed = 0;
  // No title: the file dialog's own ("Open", "Save As").
  VEYRA_CHECK(selection->ShowSimpleFileSB(open ? 1 : 0, &name, &ext, &filters, nullptr, kOpenFlags, this, &confirmed),
              selection.Get());
  return confirmed ? name : QString();
}

void CPrinterCalibrationDialog::OnOpenCalibration() {
  const QString path = choose(true, QStringLiteral(".icm"), kProfileFilter);
  if (!path.isEmpty()) OpenCalibrationFile(path);
}

// A file that is refused changes nothing: the patches, the kind, the path and the caption
// stay, so a later Save never overwrites a profile of another kind.
void CPrinterCalibrationDialog::OpenCalibrationFile(const QString& path) {
  const widgets::WaitCursor wait;
  const QString extension = extensionOf(path);
  if (extension == QLatin1String("icm")) {
    // Loaded into locals, because ownProfilePatches may throw after it has begun to fill the info;
    // info_ and the patches change only once it has returned.
    ProfileInfo info;
    PatchList patches = ownProfilePatches(transform(), path, &info);
    info_ = info;
    setPatches(std::move(patches), false);
  } else if (extension == QLatin1String("ccl")) {
    setPatches(inkPatches(transform(), path), true);
  } else {
    VEYRA_THROW_TEXT(err::NotOwnProfile, path);
  }
  filePath_ = path;
  SetCaptionFile(path);
  SetModifiedFlag(0);
}

void CPrinterCalibrationDialog::OnImportCalibration() {
  const QString path = choose(true, QStringLiteral(".txt"), kTextFilter);
  if (!path.isEmpty()) ImportMeasurementFile(path);
}

void CPrinterCalibrationDialog::ImportMeasurementFile(const QString& path) {
  const widgets::WaitCursor wait;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    VEYRA_THROW_TEXT(err::Unexpected, QStringLiteral("%1: %2").arg(path, file.errorString()));
  const int s = selectedPatch();
  const int count = int(patches().size());
  // Samples past the last patch, or with no patch selected, have nowhere to go.
  const std::size_t room = s < 0 ? 0 : std::size_t(count - s);
  // The room bounds the import: with patch 1329 of 1331 selected it is 2, so the samples land on
  // patches 1329 and 1330 and later lines are dropped.
  const std::vector<MeasuredSample> samples = ReadMeasurementText(file, room);
  // A line that could not be read still uses up its place: its patch keeps the old Lab, and the
  // samples after it do not move up.
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (samples[i].read) {
      const auto& v = samples[i].lab;
      model_->setLab(s + int(i), {float(v[0]), float(v[1]), float(v[2])});
    }
  // Selects the patch after the imported run, so that another file continues there: 121 samples
  // from patch 0 select patch 121. At the end of the list the selection stays.
  const int next = s + int(samples.size());
  if (s >= 0 && next < count) list_->selectPatch(next);
  SetModifiedFlag(1);
}

// An empty description does not count as missing. Nothing is returned, so the save goes on
// whatever the dialog brought.
void CPrinterCalibrationDialog::askForInfoWhenMissing() {
  if (info_.printer.isEmpty() || info_.media.isEmpty()) OnAdditionalInfo();
}

// Writes the profile once without a transform and, if the user wants the gamut table, a second
// time with it. The path and the modified flag are left to the callers, which set them after this
// returns, so a throw leaves both as they were.
void CPrinterCalibrationDialog::saveRgbProfile(const QString& path) {
  const ComPtr<ITREVOProfileIO> io = partOf<ITREVOProfileIO>(transform());
  // Taken once, so both saves write the same values.
  const std::vector<double> values = ProfileValues(patches());
  {
    // The inner block ends the wait cursor before the question is shown.
    const widgets::WaitCursor wait;
    VEYRA_CHECK(io->SaveProfile(path, values.data(), info_.description, info_.printer, info_.media, nullptr), io.Get());
  }
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  // Without a text manager the question cannot be put, and the profile stays as first written.
  if (!texts) return;
  // The profile just written, which becomes the current file only after this.
  VEYRA_CHECK(texts->SetQuestionDialogEx(msg::GamutTable, path, MB_YESNO), texts.Get());
  int answer = 0;
  VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
  if (answer != IDYES) return;
  // The gamut table asks the printer of the colour transform object: the profile just saved
  // becomes its destination (as its source it would leave the object without an own printer,
  // and every colour would be out of gamut).
  const widgets::WaitCursor wait;
  VEYRA_CHECK(transform()->TREVOSetDstProfileFromFile(path), transform());
  VEYRA_CHECK(io->SaveProfile(path, values.data(), info_.description, info_.printer, info_.media, transform()),
              io.Get());
}

// Needs filePath_ to name the measurement file, as OpenCalibrationFile sets it for a ".ccl". The
// profile goes beside it, and filePath_ keeps naming the measurement. The modified flag is cleared
// last, so a failed save or installation leaves it set.
void CPrinterCalibrationDialog::saveInkProfile() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  if (texts) VEYRA_CHECK(texts->SetInfoDialog(msg::InkProfileTakesTime), texts.Get());
  const widgets::WaitCursor wait;
  const QString profile = inkProfilePath(filePath_);
  const ComPtr<IOxbrinProfileIO> io = partOf<IOxbrinProfileIO>(transform());
  VEYRA_CHECK(io->SaveProfile(profile, info_.description, info_.printer, info_.media), io.Get());
  installInkProfile(profile);
  SetModifiedFlag(0);
}

void CPrinterCalibrationDialog::OnSaveCalibration() {
  askForInfoWhenMissing();
  // An 8-ink set has a fixed target and is never asked for a name; an RGB calibration without a
  // file goes through Save As, which clears the flag itself.
  if (inks_) return saveInkProfile();
  if (filePath_.isEmpty()) return OnSaveAsCalibration();
  saveRgbProfile(filePath_);
  SetModifiedFlag(0);
}

void CPrinterCalibrationDialog::OnSaveAsCalibration() {
  // This cannot loop back: with inks_ set, OnSaveCalibration ends in saveInkProfile before it
  // reaches its own call of Save As.
  if (inks_) return OnSaveCalibration();
  askForInfoWhenMissing();
  const QString path = choose(false, QStringLiteral("icm"), kSaveFilter);
  if (!path.isEmpty()) SaveCalibrationAs(path);
}

// The new path becomes current only after the file is written; if saving throws, the old path,
// caption and flag remain.
void CPrinterCalibrationDialog::SaveCalibrationAs(const QString& path) {
  saveRgbProfile(path);
  filePath_ = path;
  SetCaptionFile(path);
  SetModifiedFlag(0);
}

}  // namespace veyra::print::printer_calibration
