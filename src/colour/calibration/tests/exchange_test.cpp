// The calibration exchange: an exchange file and its companion written from the database
// and read back into it.
#include <QDir>
#include <QFile>

#include "colour/calibration/error_numbers.h"
#include "testsupport/calibrator_fixture.h"

using namespace veyra::calibration::test;
namespace err = veyra::calibration::err;

namespace {

// The length is given because the zero after ICC would otherwise end the text there. 19 covers the
// 18 characters and the literal's own closing zero, so a profile treated as text anywhere on its
// way comes back short.
const QByteArray kProfile("ICC\0profile\xff bytes", 19);

// Exports and imports are handed the path of the XML file alone and find plant.dat beside
// plant.xml by themselves; the companion path kept here is for the tests to inspect, damage or
// block that second file.
class ExchangeTest : public CalibratorTest {
 protected:
  void SetUp() override {
    CalibratorTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone, so it has to
    // be asked for here before the folder is made.
    if (IsSkipped() || HasFatalFailure()) return;
    dir = veyra::test::freshDir(QStringLiteral("exchange"));
    file = dir + QStringLiteral("/plant.xml");
    companion = dir + QStringLiteral("/plant.dat");
  }
  // A CMYK calibration of customer with a stored profile.
  void cmyk(const QString& customer, const QString& name) {
    Calibration k;
    k.customer = customer;
    k.name = name;
    // The calibration is saved first because the two calls after it address it by customer and
    // name. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
    // The names come in pairs of customer and calibration, one pair a channel. The third pair is a
    // single blank twice, which stands for a channel that is not set and has to survive the
    // exchange as a blank, not as an empty text.
    ASSERT_EQ(calibrator->SaveCMYKCalibration(customer, name, 0, QStringLiteral("four"), 1, QStringLiteral("Acme"),
                                              QStringLiteral("C"), QStringLiteral("Acme"), QStringLiteral("M"),
                                              QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Acme"),
                                              QStringLiteral("K")),
              S_OK);
    // A copy of its own, because data() on it gives a writable pointer and the shared constant
    // must stay unchanged for the later comparisons.
    QByteArray bytes = kProfile;
    ASSERT_EQ(calibrator->AppendCMYKProfileBLOB(customer, name, QStringLiteral("Press"), QStringLiteral("press.icc"),
                                                bytes.data(), static_cast<unsigned int>(bytes.size()), 1, 2),
              S_OK);
  }
  // The buffer is handed over to the caller: its bytes are copied into the result before
  // CoTaskMemFree releases it. If the call leaves the pointer null and the size 0, the result is
  // empty and freeing null does nothing.
  QByteArray profileOf(const QString& customer, const QString& name) {
    char* bytes = nullptr;
    unsigned int size = 0;
    EXPECT_EQ(calibrator->GetCMYKProfileData(customer, name, nullptr, nullptr, nullptr, 1, &bytes, &size), S_OK);
    QByteArray out(bytes, static_cast<qsizetype>(size));
    CoTaskMemFree(bytes);
    return out;
  }
  QStringList customersInFile(HRESULT expected = S_OK) {
    QStringList names;
    // 99 is a value no test here expects, so the comparison with the list's length fails unless
    // the call sets the count. That holds for a refused file too, where an empty list demands a
    // count of 0.
    unsigned int n = 99;
    EXPECT_EQ(calibrator->GetCustomerNamesFromXMLFile(file, &n, &names), expected);
    EXPECT_EQ(n, static_cast<unsigned int>(names.size()));
    return names;
  }
  QStringList calibrationsInFile(const QString& customer) {
    QStringList names;
    unsigned int n = 99;
    EXPECT_EQ(calibrator->GetCalibNamesFromXMLFile(file, customer, &n, &names), S_OK);
    return names;
  }
  QByteArray read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
  }
  // Truncating matters where a test writes the same path repeatedly: a short case must not keep
  // the tail of a longer one. The file is closed when f goes out of scope, so the bytes are out
  // before an import opens it.
  void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  QString dir, file, companion;
};

// Every field and the profile come back as they went out, under a new name too.
TEST_F(ExchangeTest, CalibrationsRoundTripThroughTheExchangeFiles) {
  Calibration plain;
  plain.description = QStringLiteral("line one\r\nline two\nend");
  // 60000 is above 32767, so a signed 16-bit step on the way would bring it back as -5536.
  plain.mesh = 60000;
  plain.flags = 0x80000005u;  // written as a signed word
  ASSERT_EQ(save(calibrator.Get(), plain), S_OK);
  cmyk(QStringLiteral("Acme"), QStringLiteral("Four colour"));
  // The file puts names in attributes with single quotes, so an apostrophe written as it is would
  // end the name early; the ampersand and the angle brackets would break the XML itself.
  const QString odd = QStringLiteral("Smith & Sons 'Print' <Ltd>");
  Calibration other;
  other.customer = odd;
  other.name = QStringLiteral("A&B 'x'");
  // Without curve and splines this one covers the calibration whose value lists are missing from
  // the file.
  other.curve.clear();
  other.splines.clear();
  ASSERT_EQ(save(calibrator.Get(), other), S_OK);
  // A customer with no calibrations must still be listed from the file, with an empty list of
  // names.
  ASSERT_EQ(calibrator->AddCustomer(QStringLiteral("Empty")), S_OK);

  // An empty customer and an empty name put no limit on the export, so the one file holds what the
  // three saves and AddCustomer made.
  ASSERT_EQ(calibrator->ExportCalibrations(QString(), QString(), file), S_OK);
  // The expected order is not alphabetical, which would put Empty before Smith.
  EXPECT_EQ(customersInFile(), (QStringList{QStringLiteral("Acme"), odd, QStringLiteral("Empty")}));
  EXPECT_EQ(calibrationsInFile(QStringLiteral("Acme")),
            (QStringList{QStringLiteral("Cotton 80"), QStringLiteral("Four colour")}));
  EXPECT_EQ(calibrationsInFile(odd), QStringList{QStringLiteral("A&B 'x'")});
  EXPECT_EQ(calibrationsInFile(QStringLiteral("Empty")), QStringList());

  for (const auto& [customer, name] :
       {std::pair{QStringLiteral("Acme"), QStringLiteral("Cotton 80")},
        std::pair{QStringLiteral("Acme"), QStringLiteral("Four colour")}, std::pair{odd, QStringLiteral("A&B 'x'")}}) {
    SCOPED_TRACE(name.toStdString());
    const QString copy = name + QStringLiteral(" copy");
    // Importing under a new name leaves the original in place, so both can be read from the same
    // database and compared.
    ASSERT_EQ(calibrator->ImportCalibrationSingle(customer, name, copy, file), S_OK);
    const Raster a = raster(calibrator.Get(), customer, name), b = raster(calibrator.Get(), customer, copy);
    ASSERT_EQ(b.hr, S_OK);
    // std::tie compares the two sets of fields one by one in a single expectation; a failure names
    // the calibration through the trace but not the field. A new field of Raster has to be added
    // on both sides to be covered.
    EXPECT_EQ(std::tie(a.angle, a.size, a.level, a.formFactor, a.mode, a.corr, a.dotFile, a.preset, a.minDev, a.maxDev,
                       a.minDen, a.maxDen, a.curve, a.splines, a.curveMax),
              std::tie(b.angle, b.size, b.level, b.formFactor, b.mode, b.corr, b.dotFile, b.preset, b.minDev, b.maxDev,
                       b.minDen, b.maxDen, b.curve, b.splines, b.curveMax));
    const Output o = output(calibrator.Get(), customer, name), p = output(calibrator.Get(), customer, copy);
    EXPECT_EQ(std::tie(o.screenType, o.device, o.deviceName, o.material, o.mesh, o.hres, o.vres, o.width, o.height,
                       o.begin, o.beginY, o.circum, o.speed, o.focus, o.power, o.depth, o.pulse, o.flexoDepth,
                       o.flexoFirst, o.flexoPlateau, o.flexoAngle, o.distortX, o.distortY, o.thickness, o.approved,
                       o.useParameters, o.outputMode, o.flags, o.engraving, o.medium, o.status),
              std::tie(p.screenType, p.device, p.deviceName, p.material, p.mesh, p.hres, p.vres, p.width, p.height,
                       p.begin, p.beginY, p.circum, p.speed, p.focus, p.power, p.depth, p.pulse, p.flexoDepth,
                       p.flexoFirst, p.flexoPlateau, p.flexoAngle, p.distortX, p.distortY, p.thickness, p.approved,
                       p.useParameters, p.outputMode, p.flags, p.engraving, p.medium, p.status));
  }
  QString description;
  ASSERT_EQ(
      calibrator->GetDescriptionOfCalibration(QStringLiteral("Acme"), QStringLiteral("Cotton 80 copy"), &description),
      S_OK);
  // Each line break character becomes one blank: the pair \r\n after "line one" gives two, the
  // single \n after "line two" gives one.
  EXPECT_EQ(description, QStringLiteral("line one  line two end"));  // line breaks blanked, no letter lost
  EXPECT_EQ(profileOf(QStringLiteral("Acme"), QStringLiteral("Four colour copy")), kProfile);
  // refs takes the four channel pairs in the order in which they were saved, customer at the even
  // places and calibration at the odd ones: refs[1] is the first calibration, refs[5] the blank
  // third.
  QString profileName, profileFile, refs[8];
  ASSERT_EQ(calibrator->GetCMYKPropertiesOfCalibration(QStringLiteral("Acme"), QStringLiteral("Four colour copy"),
                                                       &profileName, &profileFile, &refs[0], &refs[1], &refs[2],
                                                       &refs[3], &refs[4], &refs[5], &refs[6], &refs[7]),
            S_OK);
  EXPECT_EQ(profileName, QStringLiteral("Press"));
  EXPECT_EQ(profileFile, QStringLiteral("press.icc"));
  EXPECT_EQ(refs[1], QStringLiteral("C"));
  EXPECT_EQ(refs[5], QStringLiteral(" "));  // an unset channel stays one blank
}

TEST_F(ExchangeTest, TheExchangeFileHoldsOneElementALineInTheFileFormat) {
  Calibration k;
  k.angle = 45;
  k.mesh = 60000;
  k.curve = {0, 512, 4095};
  k.splines = {10, 20, 30, 40};
  k.flags = 0x80000005u;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  // A second calibration of the same customer, so that the count of one Calibration element below
  // shows that an export by name leaves the others out.
  Calibration bare;
  bare.name = QStringLiteral("Bare");
  bare.curve.clear();
  bare.splines.clear();
  ASSERT_EQ(save(calibrator.Get(), bare), S_OK);
  ASSERT_EQ(calibrator->ExportCalibrations(QStringLiteral("Acme"), k.name, file), S_OK);
  const QByteArray xml = read(file);
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<PCP>\r\n<pcp_version>"));
  EXPECT_TRUE(xml.endsWith("</Calibration>\r\n</Customer>\r\n</PCP>\r\n"));
  EXPECT_EQ(xml.count("<Calibration "), 1);
  // Equal counts mean that no line feed stands without its carriage return.
  EXPECT_EQ(xml.count('\n'), xml.count("\r\n"));
  // The flags 0x80000005 read as a signed 32-bit number are -2147483648 + 5, which is -2147483643.
  // Splines are counted in pairs, so four numbers give 2, while the curve counts single values.
  // The line break added to each text proves that the element ends its line.
  for (const char* line :
       {"<weftorane_version>3600</weftorane_version>", "<Customer Name='Acme'>", "<Calibration Name='Cotton 80'>",
        "<customer_name>Acme</customer_name>", "<raster_angle>45.000000</raster_angle>", "<mesh>60000</mesh>",
        "<output_device_details_flags>-2147483643</output_device_details_flags>",
        "<nr_of_curve_values>3</nr_of_curve_values>", "<curve_values>0,512,4095</curve_values>",
        "<nr_of_spline_values>2</nr_of_spline_values>", "<spline_values>10,20,30,40</spline_values>",
        "<is_cmyk>0</is_cmyk>"})
    EXPECT_TRUE(xml.contains(QByteArray(line) + "\r\n")) << line;
  // The element holds the companion's full path and not the profile's bytes, and it is written
  // even when there is no companion.
  EXPECT_TRUE(xml.contains("<cmyk_profile_blob>" + companion.toUtf8() + "</cmyk_profile_blob>\r\n"));
  // No CMYK bundle: nothing would read a companion, and none is written.
  EXPECT_FALSE(QFile::exists(companion));

  ASSERT_EQ(calibrator->ExportCalibrations(QStringLiteral("Acme"), QStringLiteral("Bare"), file), S_OK);
  const QByteArray bareXml = read(file);
  // With a count of 0 the element for the list is left out, so the two counts follow each other
  // directly.
  EXPECT_TRUE(bareXml.contains("<nr_of_curve_values>0</nr_of_curve_values>\r\n<nr_of_spline_values>0"));
  EXPECT_FALSE(bareXml.contains("<curve_values>"));
}

TEST_F(ExchangeTest, ACalibrationBlockWithOnlyItsNameImportsWithTheDefaults) {
  // Written without line breaks between the elements, so the import cannot lean on the
  // one-element-a-line layout that the export produces.
  write(file,
        "<?xml version=\"1.0\"?><PCP><pcp_version>100</pcp_version>"
        "<Customer Name='Acme'><Calibration Name='Bare'/>"
        "<Calibration Name='Sheet'><output_device>0</output_device><output_circum>850.5</output_circum>"
        "</Calibration></Customer></PCP>");
  ASSERT_EQ(
      calibrator->ImportCalibrationSingle(QStringLiteral("Acme"), QStringLiteral("Bare"), QStringLiteral("Bare"), file),
      S_OK);
  const Output o = output(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Bare"));
  ASSERT_EQ(o.hr, S_OK);
  EXPECT_EQ(o.screenType, ScreenType_Lack);
  EXPECT_EQ(o.device, TypeOfOutputDevice_Endless);
  EXPECT_EQ(o.mesh, 0);
  EXPECT_EQ(o.deviceName, QString());
  // Starts at 1 so that the 0 expected below must come from the call.
  char isCmyk = 1;
  ASSERT_EQ(calibrator->GetCalibrationIsCMYK(QStringLiteral("Acme"), QStringLiteral("Bare"), &isCmyk), S_OK);
  EXPECT_EQ(isCmyk, 0);
  // A sheet device without a height takes the circumference as its height.
  ASSERT_EQ(calibrator->ImportCalibrationSingle(QStringLiteral("Acme"), QStringLiteral("Sheet"),
                                                QStringLiteral("Sheet"), file),
            S_OK);
  // 850.5 has an exact binary form, so the float can be compared for equality.
  EXPECT_EQ(output(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Sheet")).height, 850.5f);
  // A calibration the file does not hold changes nothing.
  EXPECT_EQ(
      calibrator->ImportCalibrationSingle(QStringLiteral("Acme"), QStringLiteral("None"), QStringLiteral("None"), file),
      S_OK);
  // The import reports success for a name it did not find, so this query is what tells that
  // nothing was stored.
  char exists = 1;
  ASSERT_EQ(calibrator->CalibrationExists(QStringLiteral("Acme"), QStringLiteral("None"), &exists), S_OK);
  EXPECT_EQ(exists, 0);
}

TEST_F(ExchangeTest, FilesThatAreNoExchangeOrTooNewAreRefusedByTheListings) {
  struct Case {
    const char* what;
    QByteArray content;
    // The listing's answer tells the reasons apart: -1 for a file without a version, -2 for a
    // version above the database's, E_FAIL for a file it cannot parse or a customer it cannot
    // name.
    HRESULT listing;
  } cases[] = {
      {"not well-formed", "<PCP><pcp_version>1</pcp_version>", E_FAIL},
      {"no version", "<PCP><Customer Name='Acme'/></PCP>", static_cast<HRESULT>(-1)},
      {"newer than the database", "<PCP><pcp_version>999999</pcp_version></PCP>", static_cast<HRESULT>(-2)},
      {"a customer without a name", "<PCP><pcp_version>1</pcp_version><Customer/></PCP>", E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(file, c.content);
    EXPECT_TRUE(customersInFile(c.listing).isEmpty());
  }
  // The same unclosed text for which the listing gives E_FAIL gives -1 from the import, so a
  // caller cannot treat the two results alike.
  write(file, "<PCP><pcp_version>1</pcp_version>");
  EXPECT_EQ(calibrator->ImportCalibrationSingle(QStringLiteral("Acme"), QStringLiteral("X"), QStringLiteral("X"), file),
            static_cast<HRESULT>(-1));
}

// A damaged exchange is refused with an error that names it, and the calibration the
// database held under that name stays as it was.
TEST_F(ExchangeTest, DamagedExchangeFilesAreRefusedAndLoseNothing) {
  cmyk(QStringLiteral("Acme"), QStringLiteral("Four colour"));
  ASSERT_EQ(calibrator->ExportCalibrations(QStringLiteral("Acme"), QString(), file), S_OK);
  const QByteArray xml = read(file), dat = read(companion);
  // The companion must hold more than the bare profile, or cutting it and overwriting its first
  // four bytes would not test what the cases say.
  ASSERT_GT(dat.size(), kProfile.size());
  Calibration before;
  before.name = QStringLiteral("Four colour");
  // Changed after the export, so the files still hold the older mesh: 77 read back later means
  // that the stored calibration was kept and not replaced by a partial import.
  before.mesh = 77;
  ASSERT_EQ(save(calibrator.Get(), before), S_OK);  // what an import over it must not lose

  // The bytes ff ff ff 7f, read low byte first, make a length of 2147483647. The XML cases change
  // a copy of the good text; if the text to replace were not in it, the import would meet an
  // undamaged file and the expected E_FAIL would expose that.
  struct Case {
    const char* what;
    QByteArray xml, dat;
    // An empty dat would still be written as an empty file, so a missing companion needs its own
    // mark.
    bool noCompanion;
    int error;
  } cases[] = {
      {"a companion cut short", xml, dat.left(dat.size() - 3), false, err::EndOfFile},
      {"a name length beyond the companion", xml, QByteArray("\xff\xff\xff\x7f", 4) + dat.mid(4), false,
       err::EndOfFile},
      {"no companion", xml, {}, true, err::FileNotFound},
      {"fewer curve values than counted",
       QByteArray(xml).replace("<curve_values>0,100,4000,65535</curve_values>", "<curve_values>0,100</curve_values>"),
       dat, false, err::EndOfFile},
      {"a curve count no calibration holds",
       QByteArray(xml).replace("<nr_of_curve_values>4</nr_of_curve_values>",
                               "<nr_of_curve_values>2000000000</nr_of_curve_values>"),
       dat, false, err::EndOfFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are set up anew for each case, so the damage of one does not carry over into the
    // next.
    write(file, c.xml);
    if (c.noCompanion)
      QFile::remove(companion);
    else
      write(companion, c.dat);
    EXPECT_EQ(calibrator->ImportCalibrationSingle(QStringLiteral("Acme"), QStringLiteral("Four colour"),
                                                  QStringLiteral("Four colour"), file),
              E_FAIL);
    _QVComError record;
    EXPECT_EQ(newestError(calibrator.Get(), &record), c.error);
    // The record has to carry the folder of the exchange, so the user can tell which file was
    // refused.
    EXPECT_TRUE(record.bstrLangIndependant.contains(dir)) << record.bstrLangIndependant.toStdString();
    EXPECT_EQ(output(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Four colour")).mesh, 77);
    // The profile is checked beside the mesh because it is stored by a separate call and could be
    // lost while the other values stay.
    EXPECT_EQ(profileOf(QStringLiteral("Acme"), QStringLiteral("Four colour")), kProfile);
  }
}

TEST_F(ExchangeTest, AFailedExportLeavesTheEarlierExchangeAsItWas) {
  ASSERT_EQ(save(calibrator.Get(), {}), S_OK);
  // Any text will do, since the export does not need to read it; it merely has to be recognisable
  // afterwards.
  write(file, "earlier exchange");
  // The companion cannot be written: a folder has its name.
  ASSERT_TRUE(QDir().mkpath(companion));
  // The blocked companion stops the export although this calibration has no CMYK bundle to put
  // into it, and the XML must not be replaced before that is known.
  EXPECT_EQ(calibrator->ExportCalibrations(QString(), QString(), file), E_FAIL);
  EXPECT_EQ(newestError(calibrator.Get()), err::FileOpenFailed);
  EXPECT_EQ(read(file), QByteArray("earlier exchange"));
  // Outside an export a single calibration has nowhere to go.
  EXPECT_EQ(calibrator->ExportCalibrationSingle(QStringLiteral("Acme"), QStringLiteral("Cotton 80"), file), E_FAIL);
  EXPECT_EQ(newestError(calibrator.Get()), 3);
  ASSERT_TRUE(QDir(companion).removeRecursively());
  // The same call succeeds once the folder is gone, so the failed attempt left nothing behind that
  // blocks the next.
  EXPECT_EQ(calibrator->ExportCalibrations(QString(), QString(), file), S_OK);
}

}  // namespace
