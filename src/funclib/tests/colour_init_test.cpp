/*
 * Checks when the colour library can convert, how a failure is reported and what a failed start
 * leaves behind. CCM_Initialize builds transforms that the whole process shares, conversions such
 * as RGBToXYZ then use them, and CCM_ReleaseAll drops them. Tests that depend on that state
 * therefore release first. LabToLab instead works through a transform the caller hands in.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "framework/veyra_exception.h"

#include "framework/interfaces/icc.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/error_numbers.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "platform/class_table.h"
#include "testsupport/error_record.h"
#include "testsupport/temp_env.h"

namespace colour_init_test {

namespace {

constexpr int kConversionFailed = veyra::colour_conversion::err::ConversionFailed;

// The error number of f's failure; the source is the library's own unless the failure
// came from a colour transform manager's record.
int errorOf(const std::function<void()>& f, const char* source = "ColorConv") {
  // A number of 0 means that f did not fail, so the source is checked only after a failure. EXPECT
  // rather than ASSERT lets the number still reach the caller.
  std::string file;
  const int number = veyra::test::errorOf(f, &file);
  if (number != 0) {
    EXPECT_EQ(file, source);
  }
  return number;
}

ComPtr<IICC> newICC() { return createInstance<IICC>(GUID::parse(kICCClassId)); }

TEST(ColourInit, LifecycleAndDefaultProfile) {
  // Another test in the same process may have left the transforms in place.
  CCM_ReleaseAll();
  EXPECT_EQ(CCM_IsInitialized(), 0);
  EXPECT_EQ(CCM_ReleaseAll(), 1);  // never initialised: nothing changes
  const float white[3] = {255, 255, 255};
  float out[3];
  EXPECT_EQ(errorOf([&] { RGBToXYZ(white, out); }), kConversionFailed);
  EXPECT_EQ(CCM_Initialize(), 1);  // the machine's sRGB profile
  EXPECT_EQ(CCM_IsInitialized(), 1);
  RGBToXYZ(white, out);
  EXPECT_NEAR(out[1], 100, 0.1);
  // A second call keeps the transforms: a bad profile now is not even read.
  veyra::colour_conversion::DisplaySettings bad;
  bad.monitorProfile = "/nonexistent/monitor.icc";
  // This succeeds although the file does not exist. To change the profile, CCM_ReleaseAll has to
  // come first.
  EXPECT_EQ(CCM_Initialize(bad), 1);
  RGBToXYZ(white, out);
  EXPECT_EQ(CCM_ReleaseAll(), 1);
  EXPECT_EQ(CCM_IsInitialized(), 0);
}

TEST(ColourInit, UnusableProfileLeavesTheLibraryUninitialised) {
  CCM_ReleaseAll();
  const QString junk = veyra::test::freshDir("junkprofile") + "/junk.icc";
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a profile at all");
  // Closing writes the buffered bytes to disk before the profile is read.
  f.close();
  veyra::colour_conversion::DisplaySettings s;
  s.monitorProfile = junk;
  EXPECT_EQ(errorOf([&] { CCM_Initialize(s); }, "ICC"), kConversionFailed);
  EXPECT_EQ(CCM_IsInitialized(), 0);
  unsigned px = 0xFF7F7FFFu;
  // After the failed start a conversion is refused too, now with the library itself as the source
  // instead of ICC.
  EXPECT_EQ(errorOf([&] { baLXToBGRA(reinterpret_cast<unsigned char*>(&px), &px, 1); }), kConversionFailed);
}

TEST(ColourInit, ProfileNames) {
  // The name starts non-empty so that the reset to a null string can be seen.
  QString name = "x";
  GetICMProfileNameFromFile(QString(), &name);
  EXPECT_TRUE(name.isNull());
  GetICMProfileNameFromFile("/usr/share/color/icc/colord/AdobeRGB1998.icc", &name);
  EXPECT_TRUE(name.contains("Adobe", Qt::CaseInsensitive)) << name.toStdString();
  EXPECT_EQ(errorOf([&] { GetICMProfileNameFromFile("/nonexistent.icc", &name); }, "ICC"), kConversionFailed);
}

TEST(ColourInit, LabToLabThroughTheCallersTransform) {
  ComPtr<IICC> t = newICC();
  ASSERT_TRUE(t);
  t->LCMSSetVirtualSrcProfile(VirtualProfile_Lab_D50);
  t->LCMSSetVirtualDstProfile(VirtualProfile_Lab_D50);
  const float in[3] = {100, 0, 0};
  float out[3];
  // The input is relative to the D65/10 white and the transform expects D50, so a neutral white
  // must stay at a = b = 0.
  LabToLab(t.Get(), in, out, 1);
  // The D65/10 white becomes the D50 white.
  EXPECT_NEAR(out[0], 100, 0.01);
  EXPECT_NEAR(out[1], 0, 0.01);
  EXPECT_NEAR(out[2], 0, 0.01);
  // This transform has no profiles set, which must be reported as a failed conversion.
  ComPtr<IICC> empty = newICC();
  EXPECT_EQ(errorOf([&] { LabToLab(empty.Get(), in, out, 1); }), kConversionFailed);
}

}  // namespace

}  // namespace colour_init_test
