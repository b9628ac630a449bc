#pragma once
// A fresh colour transform manager made by class id, the real profiles the tests convert
// with, and an own printer profile saved from the samples of a real RGB profile.
#include <gtest/gtest.h>

#include <QFile>

#include "colour/icc/profile_io.h"
#include "framework/interfaces/icc.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "icc_fixtures.h"
#include "platform/class_table.h"
#include "testsupport/temp_env.h"

namespace veyra::icc::test {

inline const QString kSRGB = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
inline const QString kAdobe = QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc");
inline const QString kCMYK = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

inline ComPtr<IICC> newICC() {
  HRESULT hr = E_FAIL;
  ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  EXPECT_EQ(hr, S_OK);
  return icc;
}

inline int lastError(IUnknown* object, QString* text = nullptr) {
  ComPtr<IQVError> e;
  if (FAILED(queryInterface(object, &e)) || !e) return 0;
  _QVComError record{};
  if (FAILED(e->GetAllInfo(&record))) return 0;
  if (text) *text = record.bstrLangIndependant;
  return record.inErrNumber;
}

// An own printer profile in a fresh folder of the test.
inline QString saveOwnProfile(const QString& folder, const QString& name = QStringLiteral("press.icc")) {
  const QString path = folder + QLatin1Char('/') + name;
  const std::vector<double> samples = profileSamples();
  ComPtr<CTREVOProfileIO> io = makeComObject<CTREVOProfileIO>();
  auto fake = makeComObject<FakeICC>(chromaAtLeast40);
  EXPECT_EQ(io->SaveProfile(path, samples.data(), QStringLiteral("Press"), QStringLiteral("P"), QStringLiteral("M"),
                            fake.Get()),
            S_OK);
  return path;
}

// The display transforms that turn RGB input into packed Lab.
class DisplayLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CCM_Initialize({kSRGB, 1}); }
  static void TearDownTestSuite() { CCM_ReleaseAll(); }
};

}  // namespace veyra::icc::test
