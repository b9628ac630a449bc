#pragma once
// What the drawing contexts of a print job need in a test: published settings with a fresh
// temporary folder and a data folder holding the shipped profiles, and a page design read
// back by the real pattern.
#include <gtest/gtest.h>

#include <lcms2.h>
#include <QDir>
#include <QFile>

#include <vector>

#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/temp_env.h"

namespace veyra::test {

inline const QString kMonitorProfile = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
inline const QString kPrinterProfile = QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");

// The real settings store with a fresh temporary folder and a data folder holding
// "sRGB.icm" and "lcmsxyzi.icm" as the program ships them, the monitor on colord's sRGB.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tempDir = freshDir(QStringLiteral("print-temp"));
    dataDir = freshDir(QStringLiteral("print-data"));
    ASSERT_TRUE(QFile::copy(kMonitorProfile, dataDir + QStringLiteral("/sRGB.icm")));
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    ASSERT_TRUE(cmsSaveProfileToFile(xyz, QFile::encodeName(dataDir + "/lcmsxyzi.icm").constData()));
    cmsCloseProfile(xyz);
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->SetTempDir(tempDir), S_OK);
    ASSERT_EQ(settings->SetDataDir(dataDir), S_OK);
    ASSERT_EQ(settings->SetMonitorProfileString(kMonitorProfile), S_OK);
  }
  QStringList tempFiles() const { return QDir(tempDir).entryList(QDir::Files); }

  ComPtr<IGeneralSettings> settings;
  QString tempDir, dataDir;
};

// A saved page design: its lines (4 bytes a pixel) and embedded profile.
struct PageContent {
  unsigned int lines = 0, pixels = 0;
  std::vector<std::vector<unsigned char>> rows;
  QByteArray profile;
  GUID project{};  // the raw data's project identification
  // b, g, r (or b, a, L) of a pixel.
  std::vector<int> at(int x, int y) const {
    const unsigned char* p = rows[std::size_t(y)].data() + 4 * std::size_t(x);
    return {p[0], p[1], p[2]};
  }
};

inline PageContent readPage(const QString& path) {
  PageContent page;
  ComPtr<IPattern> d = createInstance<IPattern>(CLSID_Pattern);
  EXPECT_TRUE(d);
  if (!d) return page;
  EXPECT_EQ(d->SetName(path), S_OK);
  EXPECT_EQ(d->OpenFile(PatternAccess_Read), S_OK);
  ComPtr<IRawData> raw;
  d->GetRawData(raw.ReleaseAndGetAddressOf());
  raw->GetWidthPixel(&page.lines);
  raw->GetHeightPixel(&page.pixels);
  raw->GetProjectIdentification(&page.project);
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> m;
  c->GetImageModel(m.ReleaseAndGetAddressOf(), 0);
  for (unsigned int x = 0; x < page.lines; ++x) {
    ILineData* line = nullptr;
    EXPECT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
    line->Uncompress();
    void* buffer = nullptr;
    line->GetLine(&buffer);
    const auto* b = static_cast<const unsigned char*>(buffer);
    page.rows.emplace_back(b, b + 4 * std::size_t(page.pixels));
    line->Release();
    m->DiscardLines(int(x), 1);
  }
  ComPtr<IZizEmbeddedProfile> profile;
  if (SUCCEEDED(d->GetProfile(profile.ReleaseAndGetAddressOf())) && profile) {
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    if (SUCCEEDED(profile->GetProfileBuffer(&bytes, &size)) && bytes) {
      page.profile = QByteArray(reinterpret_cast<const char*>(bytes), int(size));
      CoTaskMemFree(bytes);
    }
  }
  m.Reset();
  c.Reset();
  raw.Reset();
  d->CloseFile(0);
  d->Destroy();
  ComPtr<IFinalDestroy> end;
  d->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  d.Reset();
  if (end) end->FinalDestroy();
  return page;
}

}  // namespace veyra::test
