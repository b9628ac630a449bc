// The display transforms take the user's monitor profile and rendering intent from the
// settings store unless the caller fixes them, and sRGB while no store is published.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "cromvik_fixture.h"
#include "framework/interfaces/general_settings.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace colour_settings_test {

namespace {

using cromvik_test::kAdobe;
using cromvik_test::kSrgb;

// A settings store, published as the application does, that names AdobeRGB for the monitor.
class PublishedSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    CCM_ReleaseAll();
    DllGetVeyraRegistry(store_.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(store_);
    ASSERT_EQ(store_->SetMonitorProfileString(QString::fromUtf8(kAdobe)), S_OK);
  }
  void TearDown() override {
    CCM_ReleaseAll();
    DllSetRenderingIntent(0);
    store_.Reset();
    DllReleaseVeyraRegistry();
  }
  ComPtr<IGeneralSettings> store_;
};

TEST_F(PublishedSettings, InitialisingWithoutDisplaySettingsUsesTheUsersMonitorProfile) {
  CCM_Initialize();
  cromvik_test::expectDisplayAsTransicc(cromvik_test::inGamutBaLX(), kAdobe, 0);
}

TEST_F(PublishedSettings, DisplayIntentFollowsTheProcessWideIntentUnlessFixed) {
  // Absolute colorimetric keeps AdobeRGB's D65 white: every colour moves against relative.
  DllSetRenderingIntent(3);
  CCM_Initialize();
  cromvik_test::expectDisplayAsTransicc(cromvik_test::inGamutBaLX(), kAdobe, 3);
  CCM_ReleaseAll();
  veyra::colour_conversion::DisplaySettings fixed;
  fixed.renderingIntent = 1;
  CCM_Initialize(fixed);
  cromvik_test::expectDisplayAsTransicc(cromvik_test::inGamutBaLX(), kAdobe, 1);
}

TEST_F(PublishedSettings, ExplicitMonitorProfileWinsOverTheSettings) {
  veyra::colour_conversion::DisplaySettings s;
  s.monitorProfile = QString::fromUtf8(kSrgb);
  CCM_Initialize(s);
  cromvik_test::expectDisplayAsTransicc(cromvik_test::inGamutBaLX(), kSrgb, 0);
}

// A name without a folder is a profile of the colour folder; the untouched default
// "Monitor.icm", which the colour folder does not hold, falls back to sRGB with one warning.
TEST_F(PublishedSettings, BareProfileNamesAreLookedUpInTheColourFolder) {
  QString folder;
  ASSERT_EQ(store_->GetColorDir(&folder), S_OK);
  const QString adobeLike = QDir(folder).filePath("compatibleWithAdobeRGB1998.icc");
  ASSERT_TRUE(QFileInfo::exists(adobeLike)) << "icc-profiles-free is installed";
  const struct {
    QString stored;  // empty: the default
    QString shownAs;
    int warnings;
  } cases[] = {
      {{}, QString::fromUtf8(kSrgb), 1},
      {"compatibleWithAdobeRGB1998.icc", adobeLike, 0},
  };
  for (const auto& c : cases) {
    CCM_ReleaseAll();
    if (c.stored.isEmpty()) {
      ASSERT_EQ(store_->SetDefaultMonitorProfileString(), S_OK);
      QString name;
      ASSERT_EQ(store_->GetMonitorProfileString(&name), S_OK);
      ASSERT_EQ(name, "Monitor.icm");
    } else {
      ASSERT_EQ(store_->SetMonitorProfileString(c.stored), S_OK);
    }
    QStringList lines;
    auto previous =
        veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) { lines << text; });
    EXPECT_EQ(CCM_Initialize(), 1) << c.stored.toStdString();
    veyra::setPlatformLogHandler(previous);
    ASSERT_EQ(lines.size(), c.warnings) << lines.join('\n').toStdString();
    if (c.warnings) {
      EXPECT_TRUE(lines[0].startsWith("Warning:")) << lines[0].toStdString();
      EXPECT_TRUE(lines[0].contains("Monitor.icm")) << lines[0].toStdString();
    }
    cromvik_test::expectDisplayAsTransicc(cromvik_test::inGamutBaLX(), c.shownAs.toUtf8().constData(), 0);
  }
}

// A program without settings (the thumbnailer, a benchmark) shows on sRGB, which is no fault.
TEST(UnpublishedSettings, DisplayIsSrgbWithoutAWarning) {
  CCM_ReleaseAll();
  ComPtr<IGeneralSettings> none;
  DllGetVeyraRegistry(none.ReleaseAndGetAddressOf(), false);
  ASSERT_FALSE(none);
  QStringList lines;
  auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) { lines << text; });
  CCM_Initialize();
  veyra::setPlatformLogHandler(previous);
  EXPECT_EQ(lines, QStringList());
  cromvik_test::expectDisplayAsTransicc(cromvik_test::inGamutBaLX(), kSrgb, 0);
  CCM_ReleaseAll();
}

}  // namespace

}  // namespace colour_settings_test
