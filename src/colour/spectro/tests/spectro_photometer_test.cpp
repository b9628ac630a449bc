// The front end with the real SF600 driver and a simulated instrument on a pseudo-terminal,
// and with a driver that measures only CIELAB.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <filesystem>
#include <thread>

#include "colour/spectro/spectral_data_p.h"
#include "framework/observer_events.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/memory.h"
#include "spectro_fixture.h"
#include "testsupport/recording_text_manager.h"

namespace veyra::spectro::test {
namespace {

// Drives the front end from creation to measurement: selection and refusal of drivers, stepwise
// calibration, colours with and without observers, a lost calibration, a pulled cable and a driver
// that gives only CIELAB. The helpers build a reflectance curve, read spectrum and XYZ back
// through the interface and compute reference values with an outside tool. Cases that measure on
// the simulator calibrate first, present a sample and then call WatchSerialPort, directly or on a
// thread of their own. Observer events are delivered by processEvents, so checks on them follow
// that call. The environment registered here belongs to GoogleTest, which sets it up before the
// first test.
const auto* const g_observers = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

// Counts the new-colour events and the thread they came on.
class ColourSink : public ComObject<ColourSink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent reason, unsigned char*, int size) override {
    if (reason == ObserverEvent_LumetraNewColor && size == 0) {
      // Stored before the count rises, so that whoever sees the new count also finds its thread.
      thread = QThread::currentThread();
      ++events;
    }
    return S_OK;
  }
  // The object's address serves as its number, which keeps living sinks apart.
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::atomic<int> events{0};
  std::atomic<QThread*> thread{nullptr};
};

// A smooth curve between 20 and 80 percent: i = 0 gives 20, i = 9 gives about 79.7 and i = 19 is
// back near 20. As neighbouring bands differ, a shifted or reversed spectrum would show.
Sf600Simulator::Table sampleTable() {
  Sf600Simulator::Table t{};
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = 20.0f + 60.0f * std::pow(std::sin(static_cast<float>(i) / 6.0f), 2.0f);
  return t;
}

// XYZ of the table as ArgyllCMS computes it for D65 and the 1964 10 degree observer.
std::optional<std::array<float, 3>> argyllXyz(const Sf600Simulator::Table& table) {
  // A missing tool gives no value instead of a failure, so the tests also run on machines without
  // it.
  if (!QFile::exists(QStringLiteral("/usr/bin/spec2cie"))) return std::nullopt;
  QTemporaryDir dir;
  QString head, values;
  for (int i = 0; i < 40; ++i) {
    // The bands run from SPEC_360 to SPEC_750, since 360 + 10 * 39 = 750; the header written below
    // has to name the same range.
    head += QStringLiteral("\tSPEC_%1").arg(360 + 10 * i);
    values += QStringLiteral("\t%1").arg(static_cast<double>(table[static_cast<std::size_t>(i)]), 0, 'f', 4);
  }
  QFile in(dir.filePath(QStringLiteral("in.ti3")));
  EXPECT_TRUE(in.open(QIODevice::WriteOnly));
  // The 44 fields are the sample's number, three RGB columns and the 40 bands. The RGB values are
  // plain zeros that fill their columns.
  in.write(QStringLiteral(
               "CTI3\nDESCRIPTOR \"t\"\nORIGINATOR \"t\"\nDEVICE_CLASS \"INPUT\"\nCOLOR_REP \"RGB_XYZ\"\n"
               "SPECTRAL_BANDS \"40\"\nSPECTRAL_START_NM \"360.0\"\nSPECTRAL_END_NM \"750.0\"\n"
               "SPECTRAL_NORM \"100.0\"\nNUMBER_OF_FIELDS 44\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tRGB_R\tRGB_G\tRGB_B%1\n"
               "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\t0\t0\t0%2\nEND_DATA\n")
               .arg(head, values)
               .toLatin1());
  // Closing writes out the buffered text; the other process could otherwise read an incomplete
  // file.
  in.close();
  const QString out = dir.filePath(QStringLiteral("out.ti3"));
  if (QProcess::execute(QStringLiteral("/usr/bin/spec2cie"),
                        {QStringLiteral("-i"), QStringLiteral("D65"), QStringLiteral("-o"), QStringLiteral("1964_10"),
                         in.fileName(), out}) != 0)
    return std::nullopt;
  QFile result(out);
  if (!result.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString text = QString::fromLatin1(result.readAll());
  // The result is read by column name: names and values are split on white space into two lists,
  // and the position of a name in the first picks its value from the second.
  const QStringList fields = text.section(QStringLiteral("BEGIN_DATA_FORMAT"), 1)
                                 .section(QStringLiteral("END_DATA_FORMAT"), 0, 0)
                                 .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // The line break belongs to the separator: without it BEGIN_DATA would also match the start of
  // BEGIN_DATA_FORMAT.
  const QStringList data = text.section(QStringLiteral("BEGIN_DATA\n"), 1)
                               .section(QStringLiteral("END_DATA"), 0, 0)
                               .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  std::array<float, 3> xyz{};
  for (int c = 0; c < 3; ++c) {
    // Indexing the literal gives X, Y and Z in turn, so the names looked up are XYZ_X, XYZ_Y and
    // XYZ_Z.
    const qsizetype at = fields.indexOf(QStringLiteral("XYZ_") + QLatin1Char("XYZ"[c]));
    // An absent column (-1) or a row shorter than the names gives no value instead of an access
    // outside the list.
    if (at < 0 || at >= data.size()) return std::nullopt;
    xyz[static_cast<std::size_t>(c)] = data[at].toFloat();
  }
  return xyz;
}

struct Spectrum {
  std::vector<unsigned short> waves, energy;
};
// Copies both arrays into vectors and then frees them, as the caller owns what GetSpectrum hands
// out. A size of 0 gives an empty Spectrum, which the tests take as nothing measured yet.
Spectrum spectrumOf(ISpectroPhotoMeter* spectro) {
  unsigned short* waves = nullptr;
  unsigned short* energy = nullptr;
  int size = -1;
  EXPECT_EQ(spectro->GetSpectrum(&waves, &energy, &size), S_OK);
  Spectrum s;
  if (size > 0) {
    s.waves.assign(waves, waves + size);
    s.energy.assign(energy, energy + size);
    CoTaskMemFree(waves);
    CoTaskMemFree(energy);
  }
  return s;
}

std::array<float, 3> xyzOf(ISpectroPhotoMeter* spectro) {
  std::array<float, 3> xyz{};
  spectro->GetXYZColor(xyz.data());
  return xyz;
}

// Packs the colour with the first component in the lowest byte, fractions cut off: 10, 20 and 30
// become 10 + 5120 + 1966080 = 1971210.
unsigned long packed(const std::array<float, 3>& xyz) {
  float rgb[3];
  XYZToRGB(xyz.data(), rgb);
  return (static_cast<unsigned long>(rgb[0]) & 0xFF) + 256 * (static_cast<unsigned long>(rgb[1]) & 0xFF) +
         65536 * (static_cast<unsigned long>(rgb[2]) & 0xFF);
}

TEST_F(SpectroTest, CreationOpensTheConfiguredInstrument) {
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  int area = 0, uv = 0, specular = 0;
  spectro->GetStatusArea(&area);
  spectro->GetStatusUV(&uv);
  spectro->GetStatusSpecular(&specular);
  EXPECT_EQ(area, 4);
  EXPECT_EQ(uv, 1);
  EXPECT_EQ(specular, 1);
  // Starts at the opposite of the expected answer, so the 0 must have been written by the call.
  char calibrated = 1;
  spectro->IsCalibrated(&calibrated);
  EXPECT_EQ(calibrated, 0);
  EXPECT_EQ(message(spectro.Get()), QStringLiteral("Ready to measure."));
  EXPECT_EQ(storedType(), QStringLiteral("SF600"));
}

TEST_F(SpectroTest, ATypeWithoutALibraryIsForgottenAndTheDefaultTriedNext) {
  // Gives the default type, SP78, a library to load: the TESTLAB driver copied under that type's
  // file name. It is removed before the last creation, which has to fail.
  const std::string standIn = std::string(TEST_DRIVER_DIR) + "/LumetraSP78.so";
  std::filesystem::copy_file(std::string(TEST_DRIVER_DIR) + "/LumetraTESTLAB.so", standIn,
                             std::filesystem::copy_options::overwrite_existing);
  // Names that lead out of the driver folder are refused before anything loads: a library
  // planted there would end the run.
  for (const char* type : {"NOSUCH", "../x", "/opt/x", "SF600 ", "a123456789b123456789c123456789d12"}) {
    configure(QString::fromLatin1(type), QStringLiteral("/dev/null"));
    HRESULT hr = S_OK;
    EXPECT_FALSE(create(&hr)) << type;
    EXPECT_EQ(hr, E_FAIL) << type;
    // finalConstruct stores an empty type after a failed selection, which is why each round
    // configures its type anew.
    EXPECT_EQ(storedType(), QString()) << type;
  }
  HRESULT hr = E_FAIL;
  EXPECT_TRUE(create(&hr));  // the default type, here a stand-in
  EXPECT_EQ(hr, S_OK);
  std::filesystem::remove(standIn);
  // The front end created just before was a temporary, so its destructor has released the library.
  // The stored type is still empty, the default is looked for again, and now its file is gone.
  EXPECT_FALSE(create(&hr));
  EXPECT_EQ(hr, E_FAIL);
}

TEST_F(SpectroTest, ADriverLackingAnEntryPointIsRefusedAndUnloaded) {
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  // A forced load releases the SF600 library first, so after the refusal neither a handle nor a
  // library is left.
  EXPECT_EQ(spectro->Select(QStringLiteral("PARTIAL"), QStringLiteral("any"), 1), E_FAIL);
  ComPtr<IQVError> errors;
  ASSERT_EQ(queryInterface(spectro.Get(), errors.ReleaseAndGetAddressOf()), S_OK);
  int number = 0;
  errors->GetError(&number);
  EXPECT_EQ(number, 4830);
  // Nothing of it is called: the front end has no device.
  EXPECT_EQ(spectro->WatchSerialPort(), S_FALSE);
  QString text;
  char more = 1;
  EXPECT_EQ(spectro->Calibrate(&text, &more, 1), S_OK);
  // A 0 here ends the operator's loop: a calibration that cannot start has no next step.
  EXPECT_EQ(more, 0);
  EXPECT_TRUE(text.startsWith(QLatin1String("Error: "))) << qPrintable(text);
  // The same object recovers through a new selection; the simulator's port is free, because the
  // earlier device was closed and destroyed.
  EXPECT_EQ(spectro->Select(QStringLiteral("SF600"), QString::fromStdString(sim_.portPath()), 1), S_OK);
  EXPECT_EQ(message(spectro.Get()), QStringLiteral("Ready to measure."));
}

TEST_F(SpectroTest, APortThatDoesNotExistLeavesTheDeviceClosed) {
  configure(QStringLiteral("SF600"), QStringLiteral("/dev/no-such-port"));
  const ComPtr<ISpectroPhotoMeter> spectro = create();
  // Creation succeeds although the port is missing: selectLocked keeps the driver and records why
  // the open failed.
  ASSERT_TRUE(spectro);
  EXPECT_EQ(message(spectro.Get()), QStringLiteral("can't open specified comport"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(spectro->WatchSerialPort(), S_FALSE);
  // A closed device has to be reported at once, without the long wait for a measurement.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  int area = -1;
  spectro->GetStatusArea(&area);
  EXPECT_EQ(area, 0);
  // Without a forced load the SF600 library stays loaded; only the handle and the port are new.
  EXPECT_EQ(spectro->Select(QStringLiteral("SF600"), QString::fromStdString(sim_.portPath()), 0), S_OK);
  EXPECT_EQ(message(spectro.Get()), QStringLiteral("Ready to measure."));
}

TEST_F(SpectroTest, CalibratesStepByStepWithTheOperatorTexts) {
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  QString text;
  char more = 1;
  // Asks for a next step although no calibration was begun. The refusal has to reach both the
  // returned text and the stored message.
  EXPECT_EQ(spectro->Calibrate(&text, &more, 0), S_OK);
  EXPECT_EQ(text, QStringLiteral("Error: incorrect calibration (2)"));
  EXPECT_EQ(more, 0);
  EXPECT_EQ(message(spectro.Get()), QStringLiteral("incorrect calibration (2)"));
  spectro->Reset();
  // The helper stops once no further step is wanted, so the list also proves that three calls
  // complete a calibration.
  EXPECT_EQ(calibrate(spectro.Get()), QStringList({QStringLiteral("Click OK and measure black trap."),
                                                   QStringLiteral("Click OK and measure white tile."),
                                                   QStringLiteral("Calibration successful.")}));
  char calibrated = 0;
  spectro->IsCalibrated(&calibrated);
  EXPECT_EQ(calibrated, 1);
}

TEST_F(SpectroTest, AMeasurementReachesTheObserversOnTheUserInterfaceThread) {
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  calibrate(spectro.Get());
  // The readings taken while calibrating must not appear as a measured spectrum.
  EXPECT_TRUE(spectrumOf(spectro.Get()).waves.empty());
  const ComPtr<ColourSink> sink = makeComObject<ColourSink>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(spectro.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(observing->AddObserver(sink.Get()), S_OK);
  const Sf600Simulator::Table table = sampleTable();
  sim_.present(Sf600Simulator::Presented::Sample, table);

  ASSERT_TRUE(QCoreApplication::instance());  // the test main's
  HRESULT watched = E_FAIL;
  std::thread watcher([&] { watched = spectro->WatchSerialPort(); });
  watcher.join();
  EXPECT_EQ(watched, S_OK);
  // Certain even though the watcher has finished: the event is queued for this thread, which has
  // not processed its events yet.
  EXPECT_EQ(sink->events, 0);  // not on the watcher's thread
  QCoreApplication::processEvents();
  EXPECT_EQ(sink->events, 1);
  EXPECT_EQ(sink->thread, QThread::currentThread());
  // With an observer registered the measurement is reported by the event alone, without the sound.
  EXPECT_EQ(beeps_, 0);

  const Spectrum s = spectrumOf(spectro.Get());
  ASSERT_EQ(s.waves.size(), 40u);
  for (std::size_t i = 0; i < 40; ++i) {
    EXPECT_EQ(s.waves[i], 360 + 10 * i);
    // The front end returns whole percents, so cutting the fraction can take off almost 1.
    EXPECT_NEAR(s.energy[i], table[i], 1.0) << i;
  }
  const std::array<float, 3> xyz = xyzOf(spectro.Get());
  const auto argyll = argyllXyz(table);
  // Only a missing tool excuses a missing reference value; a tool that is installed but fails
  // makes the test fail.
  ASSERT_TRUE(argyll || !QFile::exists(QStringLiteral("/usr/bin/spec2cie")));
  if (argyll) {
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_NEAR(xyz[c], (*argyll)[c], 0.5) << c;
    }
  }
  unsigned long rgb = 0;
  spectro->GetRGBColor(&rgb);
  // The colour must be the conversion of the very XYZ that was returned, so both getters have to
  // describe the same measurement.
  EXPECT_EQ(rgb, packed(xyz));
  observing->RemoveObserver(sink.Get());
}

TEST_F(SpectroTest, EveryMeasurementNobodyObservesIsHeardOnce) {
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  calibrate(spectro.Get());
  Sf600Simulator::Table table = sampleTable();
  table[0] = -30.0f;    // below the black trap
  table[1] = 70000.0f;  // beyond what 16 bits hold
  sim_.present(Sf600Simulator::Presented::Sample, table);
  EXPECT_EQ(spectro->WatchSerialPort(), S_OK);
  // The sample is unchanged, yet the second reading has to be heard as well: the sound goes with
  // the measurement and not with a new value.
  EXPECT_EQ(spectro->WatchSerialPort(), S_OK);
  EXPECT_EQ(beeps_, 2);
  const Spectrum s = spectrumOf(spectro.Get());
  ASSERT_EQ(s.energy.size(), 40u);
  EXPECT_EQ(s.energy[0], 0);
  // Limited and not wrapped: 70000 cut to 16 bits would read 4464.
  EXPECT_EQ(s.energy[1], 65535);
}

// Whole percents come back as themselves: the front end holds the driver's percent x 0.01 in
// single precision, and 5 % is a hair below 0.05, which truncation alone made 4 %; a value
// truly below a whole percent stays below it.
TEST(SpectrumPercent, WholePercentsOfTheDriverComeBackAsThemselves) {
  for (int p = 0; p <= 1000; ++p) {
    const float driver = static_cast<float>(p);  // the driver's reflectance in percent
    EXPECT_EQ(spectro::wholePercent(driver * 0.01f), p) << p;
    if (p > 200) continue;  // the neighbours below are apart in single precision up to there
    // Guards against rounding to the nearest: for p = 5 the value is 5.999 percent and must still
    // give 5.
    EXPECT_EQ(spectro::wholePercent((driver + 0.999f) * 0.01f), p) << p;
    if (p > 0) {
      // The other side of the step: 4.999 percent must give 4, so the allowance for single
      // precision has to be smaller than a thousandth of a percent.
      EXPECT_EQ(spectro::wholePercent((driver - 0.001f) * 0.01f), p - 1) << p;
    }
  }
  // The argument is a fraction, so -0.3 means -30 percent and the 700 below means 70000 percent;
  // they end at 0 and 65535.
  EXPECT_EQ(spectro::wholePercent(-0.3f), 0);
  EXPECT_EQ(spectro::wholePercent(700.0f), 65535);
}

// Compared in full by two tests, so a change to the wording shown to the user has to be made here
// too.
const QString kLostCalibration = QStringLiteral(
    "The spectrophotometer lost its calibration: it says it is not calibrated (switched off and on?). Calibrate it "
    "before measuring again: click its picture in the status bar.");

// Switched off and on after its calibration, the instrument has lost it (and its black offset):
// its readings are refused with the calibration's message, it says it is not calibrated, and the
// user is asked once to calibrate it; after a calibration it measures again.
TEST_F(SpectroTest, AnInstrumentThatLostItsCalibrationIsRefusedAndTheUserAskedToCalibrate) {
  veyra::test::PublishedRecorder texts;
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  const QStringList steps = calibrate(spectro.Get());
  sim_.present(Sf600Simulator::Presented::Sample, sampleTable());
  // The measurement before the power cycle; a watcher that waits its round (S_FALSE, nothing
  // measured) is asked again, as the program's watcher does a second later.
  HRESULT first = S_FALSE;
  // Makes up to 50 attempts with 100 ms between them. Any answer other than S_FALSE ends the loop,
  // so an error shows at once in the check that follows.
  for (int round = 0; round < 50 && (first = spectro->WatchSerialPort()) == S_FALSE; ++round)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(first, S_OK) << "calibration: " << qPrintable(steps.join(QStringLiteral(" / "))) << "; "
                         << qPrintable(message(spectro.Get()));
  ASSERT_EQ(beeps_, 1);
  const std::array<float, 3> before = xyzOf(spectro.Get());

  sim_.restart();
  // Two rounds, because the second refusal is the one that could ask the user again; the count of
  // one below depends on it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(spectro->WatchSerialPort(), S_FALSE) << "the watcher waits before it asks again";
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(beeps_, 1) << "no measurement was taken";
  // A refused reading leaves the last colour in place instead of clearing it.
  EXPECT_EQ(xyzOf(spectro.Get()), before);
  char calibrated = 1;
  spectro->IsCalibrated(&calibrated);
  EXPECT_EQ(calibrated, 0);
  EXPECT_TRUE(message(spectro.Get()).contains(QStringLiteral("not calibrated"))) << qPrintable(message(spectro.Get()));
  ASSERT_EQ(texts.texts->numbers(QStringLiteral("custom")).size(), 1u) << "asked once";
  const QString asked = texts.texts->messages.back().text;
  EXPECT_EQ(asked, kLostCalibration);

  // The sample has to be placed by the operator steps anew, and the sound count rising from 1 to 2
  // shows that measuring works again.
  calibrate(spectro.Get());
  EXPECT_EQ(spectro->WatchSerialPort(), S_OK);
  EXPECT_EQ(beeps_, 2);
}

TEST_F(SpectroTest, AFailedMeasurementIsTheMessageUntilReset) {
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  calibrate(spectro.Get());
  sim_.setFault(Sf600Simulator::Fault::Garbage, "M2@ ");
  // A garbled answer does not count as a lost device, so the watcher still gets S_OK; the failure
  // shows in the absent sound and in the message.
  EXPECT_EQ(spectro->WatchSerialPort(), S_OK);
  EXPECT_EQ(beeps_, 0);
  EXPECT_EQ(message(spectro.Get()), QStringLiteral("(M2@) incorrect response (#~garbage~#\r\n)"));
  sim_.setFault(Sf600Simulator::Fault::None);
  // The fault is removed first, so that Reset meets an instrument that answers properly and the
  // ready text can return.
  spectro->Reset();
  EXPECT_EQ(message(spectro.Get()), QStringLiteral("Ready to measure."));
}

TEST_F(SpectroTest, ADriverOfCielabOnlyGivesXyzFromLabAndKeepsTheLastSpectrum) {
  configure(QStringLiteral("TESTLAB"), QStringLiteral("any"));
  {
    // The inner block ends this front end before the next is created. Its destructor clears the
    // shared instrument and would otherwise take the second one's device away.
    const ComPtr<ISpectroPhotoMeter> lab = create();
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->WatchSerialPort(), S_OK);
    const float cielab[3] = {50, 20, -10};
    std::array<float, 3> expected{};
    LabToXYZ(cielab, expected.data());
    const std::array<float, 3> xyz = xyzOf(lab.Get());
    // Driver values and expectation pass through the same conversion, so they may differ only by
    // single-precision rounding.
    for (std::size_t c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(xyz[c], expected[c]);
    unsigned long rgb = 0;
    lab->GetRGBColor(&rgb);
    EXPECT_EQ(rgb, packed(expected));
    // A spectrum of an earlier front end cannot show up here, as the destructor drops the shared
    // one.
    EXPECT_TRUE(spectrumOf(lab.Get()).waves.empty());
  }
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  calibrate(spectro.Get());
  sim_.present(Sf600Simulator::Presented::Sample, sampleTable());
  ASSERT_EQ(spectro->WatchSerialPort(), S_OK);
  const Spectrum measured = spectrumOf(spectro.Get());
  // Selecting on the living object replaces library and handle but leaves the spectrum alone,
  // unlike destroying the front end.
  ASSERT_EQ(spectro->Select(QStringLiteral("TESTLAB"), QStringLiteral("any"), 1), S_OK);
  EXPECT_EQ(spectro->WatchSerialPort(), S_OK);
  // The CIELAB reading brings no spectrum of its own, so the SF600's energies have to be returned
  // unchanged.
  EXPECT_EQ(spectrumOf(spectro.Get()).energy, measured.energy);
}

// The watcher's measurement waits for the instrument (up to 16 s) while a calibration is asked
// for: the calibration takes the instrument at once, and the watcher's rounds between its steps
// neither disturb it nor call it a lost calibration.
TEST_F(SpectroTest, ACalibrationAskedForTakesTheInstrumentFromAWaitingMeasurement) {
  veyra::test::PublishedRecorder texts;
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  calibrate(spectro.Get());
  // From here a measurement blocks until the simulator releases it, which keeps the watcher inside
  // the driver.
  sim_.holdMeasurements();
  std::atomic<bool> stop{false};
  std::thread watcher([&] {
    while (!stop) {
      if (spectro->WatchSerialPort() != S_OK) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // Gives the watcher time to start its measurement; otherwise the first step might find the
  // instrument free and prove nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  QStringList steps;
  char more = 1;
  for (int step = 0; more && step < 8; ++step) {
    QString text;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(spectro->Calibrate(&text, &more, step == 0), S_OK);
    if (step == 0) {
      // Far below the 16 s the measurement could wait, so a calibration that merely queued behind
      // the watcher would fail here.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    steps << text;
    if (text.contains(QLatin1String("black trap"))) sim_.present(Sf600Simulator::Presented::BlackTrap);
    if (text.contains(QLatin1String("white tile"))) sim_.present(Sf600Simulator::Presented::WhiteTile);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the operator: the watcher's rounds
  }
  EXPECT_EQ(steps, QStringList({QStringLiteral("Click OK and measure black trap."),
                                QStringLiteral("Click OK and measure white tile."),
                                QStringLiteral("Calibration successful.")}));
  // Set before the release: the measurement that is let go is then the watcher's last, and join
  // can return.
  stop = true;
  sim_.releaseMeasurement(sampleTable());
  watcher.join();
  QCoreApplication::processEvents();
  // Looks through all the texts shown, because a false alarm could have come in any of the
  // watcher's rounds.
  for (const auto& shown : texts.texts->messages)
    EXPECT_FALSE(shown.text.contains(QLatin1String("lost its calibration"))) << qPrintable(shown.text);
  char calibrated = 0;
  spectro->IsCalibrated(&calibrated);
  EXPECT_EQ(calibrated, 1);
}

// The cable pulled while the watcher waits for a measurement: the wait ends, the instrument is
// closed and shows no status, whoever measures is told, a calibration says why it cannot run;
// plugged back on the same port it is opened again, still calibrated, and measures.
TEST_F(SpectroTest, APulledCableIsToldAndThePluggedOneIsUsedAgain) {
  veyra::test::PublishedRecorder texts;
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  calibrate(spectro.Get());
  const ComPtr<ColourSink> sink = makeComObject<ColourSink>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(spectro.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(observing->AddObserver(sink.Get()), S_OK);
  sim_.holdMeasurements();
  HRESULT watched = E_FAIL;
  std::thread watcher([&] { watched = spectro->WatchSerialPort(); });
  // Lets the watcher reach its wait, so that the cable is pulled during a measurement and not
  // before one.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto pulled = std::chrono::steady_clock::now();
  sim_.unplug();
  watcher.join();
  // The broken line itself has to end the wait, well before the measurement's own time limit.
  EXPECT_LT(std::chrono::steady_clock::now() - pulled, std::chrono::seconds(1));
  EXPECT_EQ(watched, S_FALSE) << "the watcher waits before it opens the port again";
  int area = -1;
  spectro->GetStatusArea(&area);
  // An area of 0 is how the getters show that no status is known; the -1 it started with would
  // mean that nothing was written.
  EXPECT_EQ(area, 0);
  EXPECT_EQ(message(spectro.Get()), QStringLiteral("connection lost, check cable"));
  QCoreApplication::processEvents();
  ASSERT_FALSE(texts.texts->messages.empty());
  EXPECT_EQ(texts.texts->messages.back().text,
            QStringLiteral("The spectrophotometer does not answer: check its cable and that it is switched on. It is "
                           "used again as soon as it answers."));

  // The handle outlived the lost connection, so this round tries to open the port again and fails.
  EXPECT_EQ(spectro->WatchSerialPort(), S_FALSE) << "the port is not there";
  QString text;
  char more = 1;
  EXPECT_EQ(spectro->Calibrate(&text, &more, 1), S_OK);
  // The reason is that of the latest attempt to open, not the earlier message about the cable.
  EXPECT_EQ(text, QStringLiteral("Error: can't open specified comport"));
  EXPECT_EQ(more, 0);

  ASSERT_TRUE(sim_.plugIn());
  // The simulator still holds measurements back, so one is released in advance; the call below
  // runs on this thread and could not be helped while it waits.
  sim_.releaseMeasurement(sampleTable());
  EXPECT_EQ(spectro->WatchSerialPort(), S_OK) << "opened again, and measured";
  spectro->GetStatusArea(&area);
  EXPECT_EQ(area, 4);
  char calibrated = 0;
  spectro->IsCalibrated(&calibrated);
  // The connection's end did not touch the cached flag, and on reopening the instrument was asked
  // again: it kept its power and with it the calibration.
  EXPECT_EQ(calibrated, 1);
  QCoreApplication::processEvents();
  // One event in all: neither the interrupted measurement nor the attempts without a port
  // published a colour.
  EXPECT_EQ(sink->events, 1);
  observing->RemoveObserver(sink.Get());
}

// Pulled, switched off and on and plugged back: the lost calibration is asked about with the
// instrument's answer now, not with the pulled cable's or the missing port's message.
TEST_F(SpectroTest, ALostCalibrationAfterARePlugGivesTheCurrentCause) {
  veyra::test::PublishedRecorder texts;
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  calibrate(spectro.Get());
  sim_.unplug();
  // This round finds the line dead and closes the device, the next finds no port; each leaves a
  // message that must not be given as the cause later.
  EXPECT_EQ(spectro->WatchSerialPort(), S_FALSE);
  EXPECT_EQ(spectro->WatchSerialPort(), S_FALSE) << "the port is not there";
  // Restarted while unplugged, so the front end can learn of the lost calibration only when it
  // opens the port again.
  sim_.restart();
  ASSERT_TRUE(sim_.plugIn());
  // Drops the notice about the pulled cable, so that the count below covers only what is shown
  // after the plug is back.
  texts.texts->messages.clear();
  for (int attempt = 0; attempt < 2; ++attempt) {
    spectro->WatchSerialPort();
    QCoreApplication::processEvents();
  }
  // Two rounds ran, so a single text shows that the second did not repeat the question.
  ASSERT_EQ(texts.texts->numbers(QStringLiteral("custom")).size(), 1u) << "asked once";
  EXPECT_EQ(texts.texts->messages.back().text, kLostCalibration);
}

// A calibration whose white step measured another standard than the white tile (a red patch)
// is refused with the reason, the instrument stays uncalibrated, and the tile itself passes.
TEST_F(SpectroTest, ACalibrationOnTheWrongWhiteStandardIsRefused) {
  const ComPtr<ISpectroPhotoMeter> spectro = createOnSimulator();
  ASSERT_TRUE(spectro);
  Sf600Simulator::Table red{};
  // The first 20 bands, 360 to 550 nm, reflect 4 percent and the rest, 560 to 750 nm, 70 percent:
  // far from an even white at both ends.
  for (std::size_t i = 0; i < red.size(); ++i) red[i] = i < 20 ? 4.0f : 70.0f;
  const QStringList steps = calibrate(spectro.Get(), red);
  // Black step, white step and refusal make three texts. Asserted, so that last() is not called on
  // an empty list.
  ASSERT_EQ(steps.size(), 3);
  EXPECT_EQ(steps.last(), QStringLiteral("Error: the white reading does not match the white tile's stored values: "
                                         "calibrate again and measure the white tile at the white step"));
  char calibrated = 1;
  spectro->IsCalibrated(&calibrated);
  EXPECT_EQ(calibrated, 0);
  // Without a table the helper places the real tile, on the same front end: the refusal must not
  // stand in the way of a new start.
  calibrate(spectro.Get());
  spectro->IsCalibrated(&calibrated);
  EXPECT_EQ(calibrated, 1) << "the white tile itself is taken";
}

}  // namespace
}  // namespace veyra::spectro::test
