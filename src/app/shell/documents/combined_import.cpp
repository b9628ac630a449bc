#include "app/shell/documents/combined_import.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/shell/documents/import_road.h"
#include "app/shell/error_numbers.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app {
namespace {

constexpr unsigned int kDesignColour = 0;  // the filters colour the screens

struct FileFilter {
  ComPtr<IImportFilter> filter;
  ImportHeader header;
};

QString suffixOf(const QString& name) { return QFileInfo(name).suffix().toLower(); }
bool isTiff(const QString& name) {
  const QString s = suffixOf(name);
  return s == QLatin1String("tif") || s == QLatin1String("tiff");
}

// File i's filter: combining, with the screens the design holds before it.
FileFilter openFile(IModuleMgr* modules, const QString& name, unsigned int index, const CombineOptions& options) {
  _structImportParameters record;
  record.boCombine = 1;
  record.uiNrOfExistingScreens = index;
  record.boRotate = options.rotate ? 1 : 0;
  record.boInvert = options.invert ? 1 : 0;
  FileFilter f;
  f.filter = openImportFilter(modules, name, record);
  f.header = headerOf(f.filter.Get());
  return f;
}

// A file fills one density screen: its filter must combine and its picture be grey or
// black and white, of the first file's size.
void checkCombinable(const FileFilter& f, const QString& name, const ImportHeader& first, const QString& firstName) {
  char supports = 0;
  _EColorMode mode = ColorMode_None;
  if (FAILED(f.filter->SupportCombineFiles(&supports)) || !supports || FAILED(f.filter->GetColorMode(&mode)) ||
      (mode != ColorMode_GreyShade && mode != ColorMode_BiLevel))
    VEYRA_THROW_TEXT(err::FileNotCombinable, name);
  if (f.header.width != first.width || f.header.height != first.height)
    VEYRA_THROW_TEXT(err::CombinedSizeMismatch, QStringLiteral("%1 (%2 x %3), %4 (%5 x %6)")
                                                    .arg(firstName)
                                                    .arg(first.width)
                                                    .arg(first.height)
                                                    .arg(name)
                                                    .arg(f.header.width)
                                                    .arg(f.header.height));
}

// Every header before any design exists; the design's values come from the first file, the
// drop from the first later file that is no TIFF.
ImportHeader checkedHeaders(IModuleMgr* modules, const QStringList& names, const CombineOptions& options) {
  ImportHeader design;
  bool dropTaken = false;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const FileFilter f = openFile(modules, names[i], unsigned(i), options);
    if (i == 0) design = f.header;
    checkCombinable(f, names[i], design, names[0]);
    if (i > 0 && !dropTaken && !isTiff(names[i])) {
      design.drop = f.header.drop;
      design.dropKind = f.header.dropKind;
      dropTaken = true;
    }
    (void)f.filter->CleanUp();
  }
  return design;
}

ComPtr<IImageModel> modelOfScreen(IPattern* design, unsigned short screen) {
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

// How far the combine is, told to the options' progress about every 50 ms.
class CombineProgress {
 public:
  CombineProgress(const CombineOptions& options, qsizetype files, unsigned int width)
      : tell_(options.progress), width_(width), lines_(std::uint64_t(files) * width) {
    since_.start();
    tell(0);
  }
  // Line x of file i is next.
  void at(qsizetype i, unsigned int x) {
    if (!tell_ || since_.elapsed() < 50) return;
    since_.restart();
    tell(static_cast<unsigned int>((std::uint64_t(i) * width_ + x) * 100 / lines_));
  }

 private:
  void tell(unsigned int percent) {
    if (tell_ && lines_ > 0 && tell_(percent)) throw CombineStopped{};
  }
  std::function<bool(unsigned int)> tell_;
  std::uint64_t width_, lines_;
  QElapsedTimer since_;
};

// Lines run across the width; a line the filter could not fill goes back unchanged.
bool fillScreen(IImportFilter* filter, IImageModel* model, unsigned int width, qsizetype file,
                CombineProgress& progress) {
  bool faulty = false;
  for (unsigned int x = 0; x < width; ++x) {
    progress.at(file, x);
    ILineData* line = nullptr;
    VEYRA_CHECK(model->ReadLines(int(x), 1, &line), model);
    VEYRA_REQUIRE_IN(line);
    char compressError = 0;
    const HRESULT hr = filter->ImportLine(x, line, 0, 0, 0, &compressError);
    line->Release();
    if (FAILED(hr)) {
      (void)model->DiscardLines(int(x), 1);
      VEYRA_CHECK(hr, filter);
    }
    VEYRA_CHECK(model->WriteLines(int(x), 1), model);
    faulty = faulty || compressError != 0;
  }
  return faulty;
}

// The calibration of one file: none when it needs none, else the answer that holds for all
// files, else the user's answer for this one.
CalibrationChoice calibrationFor(IImportFilter* filter, const CombineOptions& options,
                                 std::optional<CalibrationChoice>& forAll) {
  if (!needsCalibration(filter) || !options.askCalibration) return {};
  if (forAll) return *forAll;
  const CalibrationChoice choice = options.askCalibration();
  if (choice.useForAll) forAll = choice;
  return choice;
}

bool fillDesign(IPattern* design, IModuleMgr* modules, const QStringList& names, const ImportHeader& values,
                const CombineOptions& options) {
  VEYRA_CHECK(design->NewFile(values.width, values.height, values.drop, values.dropKind, values.resX, values.resY,
                              kDesignColour, values.halftone, values.compress, values.isVirtual),
              design);
  bool faulty = false;
  std::optional<CalibrationChoice> forAll;
  CombineProgress progress(options, names.size(), values.width);
  for (qsizetype i = 0; i < names.size(); ++i) {
    const FileFilter f = openFile(modules, names[i], unsigned(i), options);
    // The file may have changed since its header was first read.
    checkCombinable(f, names[i], values, names[0]);
    const ComPtr<IImportFilterVeyra> target = f.filter.As<IImportFilterVeyra>();
    VEYRA_REQUIRE_IN(target.Get());
    VEYRA_CHECK(target->SetPattern(design), target.Get());
    const CalibrationChoice calibration = calibrationFor(f.filter.Get(), options, forAll);
    VEYRA_CHECK(f.filter->SetProductionCalibration(calibration.customer, calibration.calibration), f.filter.Get());
    VEYRA_CHECK(f.filter->PreImportLines(), f.filter.Get());
    const ComPtr<IImageModel> model = modelOfScreen(design, static_cast<unsigned short>(i + 1));
    faulty = fillScreen(f.filter.Get(), model.Get(), values.width, i, progress) || faulty;
    VEYRA_CHECK(f.filter->PostImportLines(), f.filter.Get());
    (void)f.filter->CleanUp();
  }
  ComPtr<IImageModelContainer> models;
  VEYRA_CHECK(design->GetImageModelContainer(0, models.ReleaseAndGetAddressOf()), design);
  unsigned short pictures = 0;
  if (models && SUCCEEDED(models->GetNrOfPictures(&pictures, 0)) && pictures > 0)
    VEYRA_CHECK(models->RemovePicture(), models.Get());
  return faulty;
}

}  // namespace

QString combinedTargetName(const QString& first) {
  const QFileInfo info(first);
  const QString file = info.fileName();
  const qsizetype dot = file.lastIndexOf(u'.');
  const QString base = dot > 0 ? file.left(dot) : file;
  return first.left(first.size() - file.size()) + base + QStringLiteral(".ziz");
}

bool combineIntoFile(const QStringList& names, const QString& target, const CombineOptions& options) {
  if (names.isEmpty()) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No files to combine."));
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  if (!modules) VEYRA_THROW_TEXT(err::NoImportFilter, names.front());
  const ImportHeader values = checkedHeaders(modules.Get(), names, options);
  bool faulty = false;
  writeDesignFile(target,
                  [&](IPattern* design) { faulty = fillDesign(design, modules.Get(), names, values, options); });
  return faulty;
}

}  // namespace veyra::app
