#pragma once
// Runs the standard raster reader of the selector as the import command does, on a real
// design of the header's size, and hands out the lines it fills.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/line_data.h"
#include "picture_fixtures.h"
#include "platform/class_table.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "plugins/import/readers/selector.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/line_model_design.h"
#include "testsupport/temp_env.h"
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

// Header and (unless told otherwise) preparation of the file on a new design in dir, by the
// filter the run holds already, else by the import filter library's selector.
inline void runReader(ReaderRun& run, const QString& path, const QString& dir, ReaderFlags flags = {}) {
  if (!run.filter) run.filter = makeComObject<CImportFilter>();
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

// A test of readers: a fresh folder with the published settings, the files written there,
// and netpbm pictures made there.
class ReaderTest : public ::testing::Test {
 protected:
  explicit ReaderTest(const char* folder) : folder_(folder) {}
  void SetUp() override {
    dir = veyra::test::freshDir(QLatin1String(folder_));
    publishSettings(dir);
  }
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // The picture the netpbm command line writes into the file; invalid when the tool is missing.
  Pnm tool(const QString& command, const QString& file) {
    if (!missingTools({command.section(QLatin1Char(' '), 0, 0)}).isEmpty()) return {};
    QString out;
    EXPECT_TRUE(runIn(dir, command + QStringLiteral(" > ") + file, &out)) << out.toStdString();
    return readPnm(dir + QLatin1Char('/') + file);
  }
  static ComPtr<IPatternProxy> proxyOf(IPattern* design) {
    ComPtr<IPatternProxy> p = makeComObject<CPatternProxy>();
    EXPECT_EQ(p->SetData(design), S_OK);
    return p;
  }
  static unsigned rgbOf(IPatternProxy* p, unsigned short screen) {
    ComPtr<IBaseColor> c;
    EXPECT_EQ(p->GetColor(screen, c.ReleaseAndGetAddressOf(), 0), S_OK);
    unsigned int rgb = 0;
    if (c) c->GetRGBColor(&rgb);
    return rgb;
  }
  // Combines a two-level file into the grey separation the run imported, as the import
  // command does with a further file: the new screen follows, screen 0 keeps its colour.
  // Answers the second file's reader, prepared.
  static ComPtr<IImportFilter> combineTwoLevel(ReaderRun& grey, ComPtr<IVeyraCreate> filter, const QString& path) {
    const ComPtr<IPatternProxy> p = proxyOf(grey.design.Get());
    ComPtr<IBaseColor> red = createInstance<IBaseColor>(CLSID_BaseColor);
    red->SetRGBColor(0xFF0000);
    EXPECT_EQ(p->SetColor(0, red.Get(), 0), S_OK);
    _structImportParameters record;
    record.bstrFileName = path;
    record.boCombine = 1;
    record.uiNrOfExistingScreens = 1;
    EXPECT_EQ(filter->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), S_OK);
    const ComPtr<IImportFilter> reader = filter.As<IImportFilter>();
    char combines = 0;
    if (!reader || FAILED(reader->ReadImportHeader()) || FAILED(reader->SupportCombineFiles(&combines))) {
      ADD_FAILURE() << veyra::test::errorText(filter.Get()).toStdString();
      return nullptr;
    }
    EXPECT_EQ(combines, 1);
    EXPECT_EQ(filter.As<IImportFilterVeyra>()->SetPattern(grey.design.Get()), S_OK);
    EXPECT_EQ(reader->PreImportLines(), S_OK) << veyra::test::errorText(filter.Get()).toStdString();
    unsigned short screens = 0, greyShades = 0, shades = 0;
    p->GetNrOfScreens(&screens);
    p->GetNrOfShades(1, &greyShades);
    p->GetNrOfShades(2, &shades);
    EXPECT_EQ(screens, 3);
    EXPECT_EQ(greyShades, 256);
    EXPECT_EQ(shades, 2);
    EXPECT_EQ(rgbOf(p.Get(), 0), 0xFF0000u) << "screen 0 keeps its colour";
    EXPECT_EQ(rgbOf(p.Get(), 2), 0u);
    return reader;
  }
  QString dir;

 private:
  const char* folder_;
};

}  // namespace veyra::import::test
