// The colour profiles a design carries: real ICC profiles embedded, stored and read back
// byte for byte, the CMYK arithmetic against Little CMS's own transicc, the versions of
// the tag, and damaged profiles.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>

#include "design_info_fixture.h"
#include "document/designdata/designinfo/embedded_profile.h"
#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/embedded_profile.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/service_fakes.h"

using namespace designdata_test;

namespace {

// The three profiles are read from the system's colour directories; without them the tests that
// need them fail rather than skip.
const QString kSRGB = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
const QString kAdobe = QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc");
const QString kCMYK = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

CFinalDestroyPtr<IZizEmbeddedProfile> makeProfile(IPattern* design = nullptr) {
  ComPtr<IZizEmbeddedProfile> p = createInstance<IZizEmbeddedProfile>(CLSID_ZizEmbeddedProfile);
  EXPECT_TRUE(p);
  // Without a design the profile has no screens to ask and no observers to reach through one;
  // tests that only load a tag use it that way.
  if (p && design) p->SetPattern(design);
  return CFinalDestroyPtr<IZizEmbeddedProfile>(p);
}

// ASSERT_EQ needs a void function and leaves only this helper, so the calling test runs on after a
// failure.
void embed(IZizEmbeddedProfile* p, const QByteArray& bytes) {
  ASSERT_EQ(
      p->SetProfileBuffer(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), unsigned(bytes.size())),
      S_OK);
}

// Takes the getter as a member pointer, so one helper serves both the embedded and the CMYK
// profile. The getter's buffer is the caller's to free with CoTaskMemFree(), after its bytes have
// been copied. An absent profile comes back as S_OK with size 0.
QByteArray taken(HRESULT (IZizEmbeddedProfile::*get)(unsigned char**, unsigned int*), IZizEmbeddedProfile* p) {
  unsigned char* buffer = nullptr;
  unsigned int size = 0;
  EXPECT_EQ((p->*get)(&buffer, &size), S_OK);
  QByteArray out(reinterpret_cast<const char*>(buffer), int(size));
  CoTaskMemFree(buffer);
  return out;
}

// A string is stored as its length in UTF-16 units and then the units: "Summer" gives 6 and 12
// bytes. Returning `b` lets calls be nested, the innermost being written first.
Bytes& text(Bytes& b, const QString& s) { return b.v(std::int32_t(s.size())).utf16(s, int(s.size())); }

// The body is copied in as it stands, so it must have been built with the same `intel` as the
// head.
QByteArray tag(bool intel, short version, const Bytes& body) {
  return Bytes(intel).head(23384, 0, version, body.size()).raw(body.data()).data();
}

// The settings store that names the default CMYK profile.
class CSettings : public veyra::test::FakeGeneralSettings {
 public:
  QString cmyk = kCMYK;
  // Answers the member's present value, so a test can change the default path between two queries.
  HRESULT GetDefaultCMYKProfileString(QString* out) override {
    *out = cmyk;
    return S_OK;
  }
};

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() {
    // Installed for the whole process and taken out again in the destructor body, which runs
    // before the `settings` member lets go of the object.
    DllSetVeyraRegistry(settings.Get());
    // Screen indexes for cyan, magenta, yellow and black, in that order; -1 means the design has
    // no screen for the ink.
    d.design->screens->inks = {1, 2, 3, 4};
  }
  ~ProfileTest() override { DllSetVeyraRegistry(nullptr); }
  ComPtr<CSettings> settings{new CSettings};
  ObservedDesign d;
};

// Rows of numbers transicc prints for the input rows, or empty when it is not installed.
std::vector<std::vector<double>> transicc(const QStringList& args, const QStringList& rows) {
  const QString exe = QStandardPaths::findExecutable(QStringLiteral("transicc"));
  // An empty answer tells the caller to skip its comparison.
  if (exe.isEmpty()) return {};
  QProcess p;
  // Intent 0 is perceptual, and -n asks for terse output, which leaves bare numbers to parse.
  p.start(exe, QStringList{QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-n")} + args);
  p.write((rows.join('\n') + '\n').toLatin1());
  // transicc reads until its input ends; with the channel left open it would wait for more and the
  // 30-second limit would run out.
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(30000));
  std::vector<std::vector<double>> out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    std::vector<double> v;
    // simplified() folds runs of blanks into one, so columns padded for alignment split cleanly.
    // Blank lines give no row.
    for (const QByteArray& f : line.simplified().split(' '))
      if (!f.isEmpty()) v.push_back(f.toDouble());
    if (!v.empty()) out.push_back(v);
  }
  return out;
}

// Multiplies a D50 XYZ column to give D65 values. The D50 white (96.42, 100, 82.49) comes out as
// about (95.05, 100, 108.9), the D65 white.
constexpr float kD50ToD65[3][3] = {{0.955551565f, -0.0230506435f, 0.063289851f},
                                   {-0.0282925442f, 1.00991821f, 0.0210467856f},
                                   {0.0123267071f, -0.0205331035f, 1.3306433f}};

}  // namespace

TEST_F(ProfileTest, RealProfilesAreStoredAndReadBackByteForByte) {
  const QByteArray cmykBytes = fileBytes(kCMYK);
  for (const QString& embedded : {kSRGB, kAdobe}) {
    for (bool intel : {true, false}) {
      SCOPED_TRACE(embedded.toStdString() + (intel ? " II" : " MM"));
      const QByteArray icc = fileBytes(embedded);
      auto p = makeProfile(d.design.Get());
      embed(p.get(), icc);
      ASSERT_EQ(p->SetCMYKProfile(kCMYK), S_OK);
      p->SetCMYKCustomer(QStringLiteral("Stamperia"));
      p->SetCMYKBundle(QStringLiteral("Summer"));

      Bytes body(intel);
      // Each profile is preceded by its size. The three strings follow as name, customer and
      // bundle, and the name is stored without its directory.
      body.u32(icc.size()).raw(icc).u32(cmykBytes.size()).raw(cmykBytes);
      text(body, QStringLiteral("default_cmyk.icc"));
      text(body, QStringLiteral("Stamperia"));
      text(body, QStringLiteral("Summer"));
      const QByteArray expected = tag(intel, 112, body);
      EXPECT_EQ(savedTag(p.get(), intel), expected);

      // This one has no design, and saving it again below still writes the CMYK part; that part is
      // dropped for a design without any ink screens.
      auto back = makeProfile();
      ASSERT_EQ(loadTag(back.get(), expected, intel), 0);
      EXPECT_EQ(taken(&IZizEmbeddedProfile::GetProfileBuffer, back.get()), icc);
      EXPECT_EQ(taken(&IZizEmbeddedProfile::GetCMYKProfileBuffer, back.get()), cmykBytes);
      QString name, customer;
      back->GetCMYKProfileFileName(&name);
      back->GetCMYKCustomer(&customer);
      EXPECT_EQ(name, QStringLiteral("default_cmyk.icc"));
      EXPECT_EQ(customer, QStringLiteral("Stamperia"));
      EXPECT_EQ(savedTag(back.get(), intel), expected);
    }
  }
}

TEST_F(ProfileTest, TheThreeHundredFormHoldsOnlyTheEmbeddedProfile) {
  const QByteArray icc = fileBytes(kSRGB);
  auto p = makeProfile(d.design.Get());
  embed(p.get(), icc);
  ASSERT_EQ(p->SetCMYKProfile(kCMYK), S_OK);
  // The CMYK profile has been set but must not show up here: this form is version 100, the first
  // case of OlderVersionsReadOnlyWhatTheyHold.
  Bytes body(true);
  body.u32(icc.size()).raw(icc);
  EXPECT_EQ(savedTag(p.get(), true, VersionToSave_3_00), tag(true, 100, body));
}

TEST_F(ProfileTest, InkColoursAndSeparationsAgreeWithTransicc) {
  auto p = makeProfile(d.design.Get());
  ASSERT_EQ(p->SetCMYKProfile(kCMYK), S_OK);
  // One row per ink, each at full strength with the others at 0, in the order the `ink` lambda
  // below numbers its getters.
  const auto inks = transicc({"-i", kCMYK, "-o", "*XYZ"}, {"100 0 0 0", "0 100 0 0", "0 0 100 0", "0 0 0 100"});
  if (inks.empty()) GTEST_SKIP() << "transicc is not installed";
  ASSERT_EQ(inks.size(), 4u);
  const auto ink = [&](int i, float* v) {
    IZizEmbeddedProfile* q = p.get();
    return i == 0   ? q->GetCyan(&v[0], &v[1], &v[2])
           : i == 1 ? q->GetMagenta(&v[0], &v[1], &v[2])
           : i == 2 ? q->GetYellow(&v[0], &v[1], &v[2])
                    : q->GetBlack(&v[0], &v[1], &v[2]);
  };
  // XYZ within 0.1 (white Y = 100) of transicc's D50 answer adapted to D65.
  for (int i = 0; i < 4; ++i) {
    float xyz[3];
    ASSERT_EQ(ink(i, xyz), S_OK);
    // Each component is one matrix row times transicc's D50 values of the ink.
    for (int r = 0; r < 3; ++r) {
      const double expected =
          kD50ToD65[r][0] * inks[i][0] + kD50ToD65[r][1] * inks[i][1] + kD50ToD65[r][2] * inks[i][2];
      EXPECT_NEAR(xyz[r], expected, 0.1) << "ink " << i << " component " << r;
    }
  }

  // Separations: the D50 values of the 16-bit encoding the object passes on, through
  // transicc; each ink within 2 of 255.
  const float colours[][3] = {{20, 30, 40}, {41.24f, 21.26f, 1.93f}, {50, 50, 50}, {0, 0, 0}};
  QStringList rows;
  for (const auto& c : colours) {
    std::uint16_t pcs[3];
    // The object's own conversion supplies the input, so transicc starts from the same rounded
    // 16-bit values and only the separation itself is compared.
    veyra::designdata::xyzD65ToPcs16(c, pcs);
    // The encoding puts 1.0 at 32768 and transicc counts to 100, hence 32768 / 100 = 327.68: a
    // stored 16384 becomes 50.
    rows << QStringLiteral("%1 %2 %3").arg(pcs[0] / 327.68).arg(pcs[1] / 327.68).arg(pcs[2] / 327.68);
  }
  const auto separations = transicc({"-i", "*XYZ", "-o", kCMYK}, rows);
  ASSERT_EQ(separations.size(), std::size(colours));
  for (std::size_t i = 0; i < std::size(colours); ++i) {
    unsigned char cmyk[4];
    ASSERT_EQ(p->XYZToCMYK(colours[i][0], colours[i][1], colours[i][2], cmyk), S_OK);
    // transicc answers in percent and the object in bytes, so 100 becomes 255.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(cmyk[k], separations[i][k] * 2.55, 2.0) << "colour " << i << " ink " << k;
  }
}

TEST_F(ProfileTest, TheFirstColourQueryEmbedsTheDefaultProfile) {
  auto p = makeProfile(d.design.Get());
  float x = 0, y = 0, z = 0;
  // No CMYK profile has been set, so the query first fetches the default one from the settings,
  // embeds it and tells the design's observers.
  ASSERT_EQ(p->GetCyan(&x, &y, &z), S_OK);
  // A rough check that this is cyan: the ink reflects more blue than its lightness, so Z lies
  // above Y.
  EXPECT_GT(z, y);
  EXPECT_EQ(taken(&IZizEmbeddedProfile::GetCMYKProfileBuffer, p.get()), fileBytes(kCMYK));
  EXPECT_EQ(d.log->count(ObserverEvent_CMYKProfileChanged), 1);

  auto broken = makeProfile(d.design.Get());
  // A default that cannot be opened makes the colour query fail, while asking for the name still
  // succeeds and overwrites "x" with a null string.
  settings->cmyk = QStringLiteral("/nonexistent/none.icc");
  EXPECT_EQ(broken->GetBlack(&x, &y, &z), E_FAIL);
  QString name = QStringLiteral("x");
  EXPECT_EQ(broken->GetCMYKProfileName(&name), S_OK);
  EXPECT_TRUE(name.isNull());
}

TEST_F(ProfileTest, TheSameFileNameChangesNothingAndANewProfileReachesTheScreensOnce) {
  // Same file name in another directory and other letter case: it counts as the profile already
  // set, so the second call answers S_OK without another event or screen update.
  const QString copy = veyra::test::freshDir("cmyk") + "/DEFAULT_CMYK.ICC";
  ASSERT_TRUE(QFile::copy(kCMYK, copy));
  auto p = makeProfile(d.design.Get());
  // Magenta has no screen and is passed over. Of the three calls expected below, only the last,
  // for black, carries the flag 1.
  d.design->screens->inks = {2, -1, 5, 7};
  ASSERT_EQ(p->SetCMYKProfile(kCMYK), S_OK);
  EXPECT_EQ(
      d.design->screens->calls,
      (std::vector<CMYKCall>{{2, CMYKProperty_Cyan, 0}, {5, CMYKProperty_Yellow, 0}, {7, CMYKProperty_Black, 1}}));
  ASSERT_EQ(p->SetCMYKProfile(copy), S_OK);
  EXPECT_EQ(d.design->screens->calls.size(), 3u);
  EXPECT_EQ(d.log->count(ObserverEvent_CMYKProfileChanged), 1);
  QString name;
  p->GetCMYKProfileName(&name);
  EXPECT_FALSE(name.isEmpty());

  // Not a CMYK profile, or no file at all: refused, the old profile stays.
  EXPECT_EQ(p->SetCMYKProfile(kSRGB), E_FAIL);
  // The same code that a load gives for a damaged profile.
  EXPECT_EQ(lastError(p.get()), 4610);
  EXPECT_EQ(p->SetCMYKProfile(QStringLiteral("/nonexistent/other.icc")), E_FAIL);
  EXPECT_EQ(taken(&IZizEmbeddedProfile::GetCMYKProfileBuffer, p.get()), fileBytes(kCMYK));
}

TEST_F(ProfileTest, ADesignWithoutFourColourScreensStoresNoCMYKProfile) {
  const QByteArray icc = fileBytes(kSRGB);
  auto p = makeProfile(d.design.Get());
  embed(p.get(), icc);
  ASSERT_EQ(p->SetCMYKProfile(kCMYK), S_OK);
  p->SetCMYKCustomer(QStringLiteral("Stamperia"));
  // Changed after the CMYK profile and the customer were set, so the save itself has to notice
  // that no ink has a screen.
  d.design->screens->inks = {-1, -1, -1, -1};
  Bytes body(false);
  body.u32(icc.size()).raw(icc).u32(0).u32(0).u32(0);
  EXPECT_EQ(savedTag(p.get(), false), tag(false, 112, body));
  QString customer = QStringLiteral("x");
  p->GetCMYKCustomer(&customer);
  // Saving changed the object too: the customer set above is gone from memory, not just from the
  // stored bytes.
  EXPECT_TRUE(customer.isNull());
}

TEST_F(ProfileTest, OlderVersionsReadOnlyWhatTheyHold) {
  const QByteArray icc = fileBytes(kSRGB), cmyk = fileBytes(kCMYK);
  struct Case {
    short version;
    bool hasCMYK, hasName, hasCustomer;
  } cases[] = {
      {100, false, false, false}, {101, true, false, false}, {102, true, true, false}, {103, true, true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    Bytes body(true);
    body.u32(icc.size()).raw(icc);
    // Each version adds to the one before: 101 the CMYK profile, 102 its file name, 103 customer
    // and bundle. Whatever the version lacks must read as empty.
    if (k.version > 100) body.u32(cmyk.size()).raw(cmyk);
    if (k.version > 101) text(body, QStringLiteral("c.icc"));
    if (k.version > 102) text(text(body, QStringLiteral("Cu")), QStringLiteral("Bu"));
    auto p = makeProfile();
    ASSERT_EQ(loadTag(p.get(), tag(true, k.version, body), true), 0);
    EXPECT_EQ(taken(&IZizEmbeddedProfile::GetProfileBuffer, p.get()), icc);
    EXPECT_EQ(taken(&IZizEmbeddedProfile::GetCMYKProfileBuffer, p.get()).size(), k.hasCMYK ? cmyk.size() : 0);
    QString name, customer;
    p->GetCMYKProfileFileName(&name);
    p->GetCMYKCustomer(&customer);
    EXPECT_EQ(name.isEmpty(), !k.hasName);
    EXPECT_EQ(customer.isEmpty(), !k.hasCustomer);
  }
}

TEST_F(ProfileTest, ADamagedProfileIsRefusedAndTheRestStillLoads) {
  const QByteArray icc = fileBytes(kSRGB), cmyk = fileBytes(kCMYK);
  QByteArray flipped = icc;
  // The signature fills bytes 36 to 39 of an ICC header, so this spoils its second letter and
  // leaves the length as it was.
  flipped[37] = 'X';  // the 'acsp' signature
  struct Case {
    const char* what;
    QByteArray embedded, cmyk;
    bool embeddedKept, cmykKept;
  } cases[] = {{"truncated embedded profile", icc.left(icc.size() / 2), cmyk, false, true},
               {"embedded profile without signature", flipped, cmyk, false, true},
               {"truncated CMYK profile", icc, cmyk.left(300), true, false},
               {"RGB profile as CMYK profile", icc, icc, true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Bytes body(true);
    // The stored sizes are those of the damaged buffers, so the tag's layout stays intact and the
    // reader can step over a bad profile to the next field.
    body.u32(k.embedded.size()).raw(k.embedded).u32(k.cmyk.size()).raw(k.cmyk);
    text(text(text(body, QStringLiteral("c.icc")), QStringLiteral("Cu")), QStringLiteral("Bu"));
    const QByteArray bytes = tag(true, 112, body);
    auto p = makeProfile();
    std::uint64_t at = 0;
    // The eight extra bytes lie behind the tag. Although the load reports 4610, it has to stop
    // exactly at the tag's end, or the next tag would be read from the wrong place.
    EXPECT_EQ(loadTag(p.get(), bytes + QByteArray(8, 'z'), true, &at), 4610);
    EXPECT_EQ(at, std::uint64_t(bytes.size()));
    EXPECT_EQ(taken(&IZizEmbeddedProfile::GetProfileBuffer, p.get()).size(), k.embeddedKept ? icc.size() : 0);
    EXPECT_EQ(taken(&IZizEmbeddedProfile::GetCMYKProfileBuffer, p.get()).size(), k.cmykKept ? cmyk.size() : 0);
    QString bundle;
    p->GetCMYKBundle(&bundle);
    // The bundle is the last field, so reading it correctly shows that everything before it was
    // stepped over by the right amount.
    EXPECT_EQ(bundle, QStringLiteral("Bu"));
  }

  // A profile size beyond the tag, and a newer version.
  Bytes beyond(true);
  // Claims 1,073,741,824 bytes with only 16 behind the size.
  beyond.u32(1u << 30).zeros(16);
  auto p = makeProfile();
  EXPECT_EQ(loadTag(p.get(), tag(true, 112, beyond), true), 4311);
  // The same impossible size under version 1000 gives 4133 and not 4311: the version is judged
  // before the size.
  EXPECT_EQ(loadTag(p.get(), tag(true, 1000, beyond), true), 4133);
}
