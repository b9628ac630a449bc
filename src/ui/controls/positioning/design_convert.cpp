/*
 * Turns a picture file into a design by pulling its lines through an import filter into a newly
 * written pattern. convertToDesign names the target, makes sure its folder can be written and runs
 * importInto, which asks its questions first and then fills the pattern inside the WriteDesignFile
 * callback. There fillScreens copies line by line, reaching each screen's image model through
 * modelOf. A source without production screens leaves the callback as the error NothingToPlace,
 * which convertToDesign answers with a warning instead of passing it on.
 */
#include "design_convert.h"
#include "layout_messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/design_file_write.h"
#include "funclib/design_utils/file_utils.h"
#include "funclib/design_utils/import_filters.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file_archiver.h"
#include "ui/dialogs/user_messages.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::controls::positioning {
namespace {

using namespace msg;
constexpr unsigned long kSaveFlags = 0x22404;

// Failed is also the starting value: it stands until the write callback has run to its end.
enum Result { Cancelled = -1, Failed = 0, Imported = 1 };

// Only the last suffix is replaced: a.b.tif becomes a.b.ziz in the same folder.
QString targetOf(const QString& source) {
  const QFileInfo info(source);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".ziz"));
}

// A screen number is no model index. It is first translated to a position in the model container,
// and a negative position means the screen has no model, which throws.
ComPtr<IImageModel> modelOf(IPattern* design, unsigned short screen) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  short position = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(screen, 0, &position), screens.Get());
  if (position < 0)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("Screen %1 has no model.").arg(screen));
  ComPtr<IImageModelContainer> models;
  VEYRA_CHECK(design->GetImageModelContainer(0, models.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(models.Get());
  ComPtr<IImageModel> model;
  VEYRA_CHECK(models->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)),
              models.Get());
  VEYRA_REQUIRE_IN(model.Get());
  return model;
}

// Every screen after the background from the filter; true when a line held damaged data.
bool fillScreens(IImportFilter* filter, IPattern* design, unsigned short screens, unsigned int lines) {
  bool damaged = false;
  for (unsigned short s = 1; s < screens; ++s) {
    const ComPtr<IImageModel> model = modelOf(design, s);
    for (unsigned int l = 0; l < lines; ++l) {
      // ReadLines hands out a reference that must be released here; that happens right after the
      // filter has filled the line, before either outcome is handled, so neither path leaks it.
      ILineData* line = nullptr;
      VEYRA_CHECK(model->ReadLines(int(l), 1, &line), model.Get());
      VEYRA_REQUIRE_IN(line);
      char compressError = 0;
      const HRESULT hr = filter->ImportLine(l, line, 0, 0, short(s), &compressError);
      line->Release();
      // A line the filter could not deliver is discarded before the check throws, so its
      // half-filled content is not written to the model.
      if (FAILED(hr)) {
        (void)model->DiscardLines(int(l), 1);
        VEYRA_CHECK(hr, filter);
      }
      VEYRA_CHECK(model->WriteLines(int(l), 1), model.Get());
      // Damage does not stop the import. It is collected over all lines and screens so that the
      // user gets one warning at the end.
      damaged = damaged || compressError != 0;
    }
  }
  return damaged;
}

// The import of source into the design file target.
Result importInto(const QString& source, const QString& target, const char options[2]) {
  const widgets::WaitCursor wait;
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  _structImportParameters record;
  record.boRotate = options[0];
  record.boInvert = options[1];
  const ComPtr<IImportFilter> filter = OpenImportFilter(modules.Get(), source, record);
  const ImportHeader h = ReadImportHeaderValues(filter.Get());
  char needsCalibration = 0;
  (void)filter->NeedsProductionCalibration(&needsCalibration);
  // Both ways to cancel come before WriteDesignFile starts, so a refusal leaves the existing
  // target untouched.
  if (CFileArchiver::FileInUse(target)) {
    dialogs::showWarning(kWarningTargetInUse);
    return Cancelled;
  }
  if (QFileInfo::exists(target) && dialogs::askQuestion(kQuestionReplace, target, MB_YESNO) != IDYES) return Cancelled;
  // The calibration dialog of the imports is not there: a file that needs one is refused.
  if (needsCalibration)
    VEYRA_THROW_TEXT(CVeyraException::NullPointer,
                     QStringLiteral("%1 needs a production calibration, which cannot be chosen here.").arg(source));
  Result result = Failed;
  bool damaged = false;
  // The filter must know the pattern before PreImportLines, and the pattern must have its size and
  // resolution from NewFile before lines go in. The order of these calls therefore matters;
  // PostImportLines follows the last line.
  WriteDesignFile(target, [&](IPattern* design) {
    VEYRA_CHECK(
        design->NewFile(h.width, h.height, h.drop, h.dropKind, h.resX, h.resY, 0, h.halftone, h.compress, h.isVirtual),
        design);
    const ComPtr<IImportFilterVeyra> into = filter.As<IImportFilterVeyra>();
    VEYRA_REQUIRE_IN(into.Get());
    VEYRA_CHECK(into->SetPattern(design), into.Get());
    VEYRA_CHECK(filter->SetProductionCalibration(QString(), QString()), filter.Get());
    VEYRA_CHECK(filter->PreImportLines(), filter.Get());
    ComPtr<IScreenInfoHeader> header;
    VEYRA_CHECK(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design);
    VEYRA_REQUIRE_IN(header.Get());
    unsigned short n = 0;
    VEYRA_CHECK(header->GetNrOfScreens(0, &n), header.Get());
    if (n <= 1) VEYRA_THROW_TEXT(err::NothingToPlace, source);  // nothing to place: no file
    // A line runs along the height, so the header's width is the number of lines each screen
    // receives.
    damaged = fillScreens(filter.Get(), design, n, h.width);
    VEYRA_CHECK(filter->PostImportLines(), filter.Get());
    (void)filter->CleanUp();
    result = Imported;
  });
  if (damaged) dialogs::showWarning(kWarningDamagedLines);
  return result;
}

// Starts the save dialog with the refused target as the file name and returns an empty string when
// nothing was chosen. Without settings the start folder stays empty.
QString chooseTarget(const QString& target) {
  ComPtr<ISelectionDlg> dialog;
  VEYRA_CHECK(createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(dialog.Get());
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  QString folder;
  if (settings) (void)settings->GetPatternDir(&folder);
  long chosen = 0;
  QString file = target;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(
      dialog->ShowFileSBEx(0, 0, folder, QStringLiteral("ziz"), dialogs::textOf(kTextDesignFilter),
                           dialogs::textOf(kTextSaveTitle), kSaveFlags, &chosen, &file, &import, &exportParameters),
      dialog.Get());
  return chosen ? file : QString();
}

}  // namespace

QString convertToDesign(const QString& source, const char options[2]) {
  QString target = targetOf(source);
  // The loop repeats only after an unwritable folder: the newly chosen target goes through the
  // same check again. Every other outcome returns.
  for (;;) {
    if (DriveReadWrite(target)) {
      Result r = Failed;
      // When NothingToPlace is thrown, the assignment to r does not happen and ran is false; that
      // case and a plain Failed share the warning below.
      const bool ran = tolerating(err::NothingToPlace, [&] { r = importInto(source, target, options); });
      if (ran && r == Imported) return target;
      if (ran && r == Cancelled) return {};
      dialogs::showWarning(kWarningNoProductionScreen);
      QApplication::beep();
      return {};
    }
    dialogs::showWarning(kWarningFolderNotWritable);
    target = chooseTarget(target);
    if (target.isEmpty()) return {};
  }
}

}  // namespace veyra::controls::positioning
