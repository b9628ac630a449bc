#pragma once
// Runs the standard raster reader of the selector as the import command does, on a real
// design of the header's size, and hands out the lines it fills.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/line_data.h"
#include "platform/class_table.h"
#include "plugins/import/tollimar/selector.h"
#include "services/presker/service_registry.h"
#include "testsupport/line_model_design.h"
#include "testsupport/test_design.h"

namespace veyra::import::test {

inline constexpr char kMonitorProfile[] = "/usr/share/color/icc/colord/sRGB.icc";
inline constexpr char kGhostscriptCmyk[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// The settings the reader reads: the monitor profile and a data folder holding the default
// CMYK profile (ghostscript's under the system's name), unless told otherwise.
inline void publishSettings(const QString& dataDir, bool withCmykProfile = true) {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), true);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->SetMonitorProfileString(QString::fromLatin1(kMonitorProfile)), S_OK);
  ASSERT_EQ(s->SetDataDir(dataDir), S_OK);
  ASSERT_EQ(s->SetImportRes(4.0), S_OK);
  const QString cmyk = QDir(dataDir).filePath(QStringLiteral("CMYK Trevo Default 2.10.icm"));
  QFile::remove(cmyk);
  if (withCmykProfile) {
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kGhostscriptCmyk), cmyk));
  }
  // The design's own CMYK default, which a design with CMYK screens loads.
  const QString pigment = QDir(dataDir).filePath(QStringLiteral("CMYK Trevo Pigment.icm"));
  if (!QFile::exists(pigment)) {
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kGhostscriptCmyk), pigment));
  }
}

struct ReaderRun {
  ComPtr<IVeyraCreate> filter;
  ComPtr<IImportFilter> reader;
  ComPtr<IPattern> design;
  unsigned int width = 0, height = 0;
  double resX = 0, resY = 0, drop = 0;
  _EDropKind dropKind = DropKind_None;
  _EColorMode mode = ColorMode_None;
  HRESULT header = E_FAIL, prepare = E_FAIL;

  ~ReaderRun() {
    reader = nullptr;
    filter = nullptr;
    if (design) design->Destroy();
  }
  // The line as the reader fills it: bytes per pixel 1 (densities) or 4 (pictures).
  std::vector<std::uint32_t> line(unsigned int l, short screen, int bytes, HRESULT* hr = nullptr) {
    ComPtr<ILineData> data = veyra::test::newLineOf(bytes, height);
    char defect = 1;
    const HRESULT r = reader->ImportLine(l, data.Get(), 0, 0, screen, &defect);
    if (hr)
      *hr = r;
    else
      EXPECT_EQ(r, S_OK) << veyra::test::errorText(filter.Get()).toStdString();
    EXPECT_EQ(defect, 0);
    std::vector<std::uint32_t> out(height);
    for (unsigned int i = 0; i < height && SUCCEEDED(r); ++i) out[i] = veyra::test::pixelOfLine(data.Get(), i);
    return out;
  }
};

struct ReaderFlags {
  bool rotate = false, invert = false, preview = false, prepare = true, combine = false;
};

// Header and (unless told otherwise) preparation of the file on a new design in dir.
inline void runReader(ReaderRun& run, const QString& path, const QString& dir, ReaderFlags flags = {}) {
  run.filter = makeComObject<CImportFilter>();
  _structImportParameters record;
  record.bstrFileName = path;
  record.boRotate = flags.rotate;
  record.boInvert = flags.invert;
  record.boPreview = flags.preview;
  record.boCombine = flags.combine;
  record.uiNrOfExistingScreens = flags.combine ? 1 : 0;  // the screen of the minimal design
  ASSERT_EQ(run.filter->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), S_OK)
      << veyra::test::errorText(run.filter.Get()).toStdString();
  run.reader = run.filter.As<IImportFilter>();
  ASSERT_TRUE(run.reader);
  run.header = run.reader->ReadImportHeader();
  if (FAILED(run.header)) return;
  run.reader->GetWidthPixel(&run.width);
  run.reader->GetHeightPixel(&run.height);
  run.reader->GetResX(&run.resX);
  run.reader->GetResY(&run.resY);
  run.reader->GetDropMM(&run.drop);
  run.reader->GetDropKind(&run.dropKind);
  run.reader->GetColorMode(&run.mode);
  if (!flags.prepare) return;
  static int designs = 0;
  run.design = veyra::test::buildDesign(dir + QStringLiteral("/d%1.vey").arg(++designs),
                                        {.width = run.width, .height = run.height, .minimal = true});
  ASSERT_EQ(run.filter.As<IImportFilterVeyra>()->SetPattern(run.design.Get()), S_OK);
  run.prepare = run.reader->PreImportLines();
}

}  // namespace veyra::import::test
