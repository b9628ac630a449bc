// The spectrophotometer's picture in the status bar, with the real front end and driver on the
// SF600 simulator: an instrument switched off and on is refused with a message that names the
// picture, a click on the picture runs the calibration with its operator texts, and the
// instrument measures again.
#include <QFile>
#include <QLabel>
#include <QTest>

#include "app/shell/frame/status/status_panes.h"
#include "frame_fixture.h"
#include "framework/interfaces/general_settings.h"
#include "testsupport/spectro_front_end.h"
#include "testsupport/text_manager_stub.h"

namespace veyra::shell::test {
namespace {

using veyra::test::Sf600Simulator;

// The operator: reads each box and, for a calibration step, places the standard it names on
// the instrument before OK.
class Operator : public ComObject<Operator, veyra::test::TextManagerStub> {
 public:
  HRESULT GetString(int n, QString* s) override {
    *s = QStringLiteral("[%1]").arg(n);
    return S_OK;
  }
  HRESULT SetCustomDialog(const QString&, const QString& text, unsigned int type) override {
    shown << text;
    icons << (type & MB_ICONMASK);
    if (text.contains(QLatin1String("black trap"))) sim->present(Sf600Simulator::Presented::BlackTrap);
    if (text.contains(QLatin1String("white tile"))) sim->present(Sf600Simulator::Presented::WhiteTile);
    return S_OK;
  }
  HRESULT GetResult(int* result) override {
    *result = IDOK;
    return S_OK;
  }
  Sf600Simulator* sim = nullptr;
  QStringList shown;
  QList<unsigned int> icons;
};

class SpectroPane : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ComPtr<IGeneralSettings> store;
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(veyra::test::prepareSpectroFolders(FRAMETEST_DRIVER_DIR));
  }
  void SetUp() override {
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    useFreshUserImages(settings.Get());
    texts->sim = &sim;
    DllSetLexivar(texts.Get());
    spectro = veyra::test::calibratedFrontEnd(sim);
    ASSERT_TRUE(spectro);
    DllSetLumetra(spectro.Get());
    frame = std::make_unique<CMainFrame>();
    frame->resize(1200, 600);
    ASSERT_TRUE(frame->create());
    frame->show();
    frame->SetSpectroIndicator(true);
  }
  void TearDown() override {
    frame.reset();
    DllReleaseLumetra();
    spectro = nullptr;
    DllReleaseLexivar();
  }
  QLabel* picture() const { return frame->findChild<QLabel*>(QStringLiteral("pane%1").arg(pane::Spectro)); }
  QString shows() const { return picture()->property("content").toString(); }
  // A sample of one level presented and read as the watcher reads it; its Y, or -1 when refused.
  float measured(float level) {
    Sf600Simulator::Table sample{};
    sample.fill(level);
    sim.present(Sf600Simulator::Presented::Sample, sample);
    if (spectro->WatchSerialPort() != S_OK) return -1;
    float xyz[3] = {};
    spectro->GetXYZColor(xyz);
    return xyz[1];
  }

  Sf600Simulator sim;
  ComPtr<Operator> texts = makeComObject<Operator>();
  ComPtr<IGeneralSettings> settings;
  ComPtr<ISpectroPhotoMeter> spectro;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(SpectroPane, AnInstrumentSwitchedOffAndOnIsCalibratedFromItsPictureAndMeasuresAgain) {
  ASSERT_NEAR(measured(40), 40.0f, 0.5f);
  EXPECT_EQ(shows(), QLatin1String(kSpectroActive));

  sim.restart();
  EXPECT_EQ(measured(40), -1.0f) << "refused, and the watcher told to wait";
  QCoreApplication::processEvents();
  ASSERT_EQ(texts->shown.size(), 1);
  EXPECT_TRUE(texts->shown[0].endsWith(QLatin1String("click its picture in the status bar.")))
      << qPrintable(texts->shown[0]);
  frame->SetSpectroIndicator(true);
  EXPECT_EQ(shows(), QLatin1String(kSpectroUncalibrated));

  texts->shown.clear();
  QTest::mouseClick(picture(), Qt::LeftButton);
  EXPECT_EQ(texts->shown, (QStringList{QStringLiteral("Click OK and measure black trap."),
                                       QStringLiteral("Click OK and measure white tile."),
                                       QStringLiteral("Calibration successful.")}));
  EXPECT_EQ(shows(), QLatin1String(kSpectroActive));
  EXPECT_NEAR(measured(60), 60.0f, 0.5f);
}

// The picture follows what the instrument does on other threads, with no menu opened: published
// after the frame was made, switched off and on, its cable pulled and plugged back.
TEST_F(SpectroPane, ThePictureFollowsTheInstrumentWithoutAMenu) {
  frame.reset();
  DllReleaseLumetra();
  frame = std::make_unique<CMainFrame>();
  ASSERT_TRUE(frame->create());
  frame->show();
  EXPECT_EQ(shows(), QLatin1String(kSpectroInactive));
  DllSetLumetra(spectro.Get());
  const auto showsSoon = [this](const char* name) {
    return QTest::qWaitFor([&] { return shows() == QLatin1String(name); }, 2000);
  };
  EXPECT_TRUE(showsSoon(kSpectroActive));

  sim.restart();
  EXPECT_EQ(measured(40), -1.0f);
  EXPECT_TRUE(showsSoon(kSpectroUncalibrated));
  EXPECT_EQ(picture()->toolTip(),
            QStringLiteral("The spectrophotometer is not calibrated: click here to calibrate it."));

  sim.unplug();
  EXPECT_EQ(spectro->WatchSerialPort(), S_FALSE);
  EXPECT_TRUE(showsSoon(kSpectroInactive));
  EXPECT_EQ(picture()->toolTip(),
            QStringLiteral("The spectrophotometer does not answer: check its cable and that it is switched on."))
      << "the program's words, as the box that told it";
  texts->shown.clear();
  QTest::mouseClick(picture(), Qt::LeftButton);
  EXPECT_EQ(texts->shown, QStringList{picture()->toolTip()}) << "why, and no calibration";

  ASSERT_TRUE(sim.plugIn());
  EXPECT_EQ(spectro->WatchSerialPort(), S_FALSE) << "opened again, its measurement refused until calibrated";
  EXPECT_TRUE(showsSoon(kSpectroUncalibrated));
}

// Nothing ships the white tile files: the instrument is not ready, its tip and its click name
// the file and the folder it belongs in, and no calibration is offered.
TEST_F(SpectroPane, MissingWhiteTilesNameTheFileAndItsFolder) {
  DllReleaseLumetra();
  spectro = nullptr;
  const QString folder = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/veyra/spectro");
  QFile::remove(folder + QStringLiteral("/whitesi.dat"));
  QFile::remove(folder + QStringLiteral("/whitese.dat"));
  spectro = veyra::test::calibratedFrontEnd(sim);
  ASSERT_TRUE(spectro);
  DllSetLumetra(spectro.Get());
  frame->SetSpectroIndicator(true);
  const QString why = QStringLiteral(
                          "The spectrophotometer is not ready.\nwhitesi.dat not found: the instrument's white "
                          "tile files belong in ") +
                      folder + QLatin1Char('/');
  EXPECT_EQ(shows(), QLatin1String(kSpectroInactive));
  EXPECT_EQ(picture()->toolTip(), why);
  texts->shown.clear();
  QTest::mouseClick(picture(), Qt::LeftButton);
  EXPECT_EQ(texts->shown, QStringList{why});
  ASSERT_TRUE(veyra::test::prepareSpectroFolders(FRAMETEST_DRIVER_DIR));
}

// A calibration that fails on a calibrated instrument warns, as every failure does.
TEST_F(SpectroPane, AFailedCalibrationWarns) {
  sim.setFault(Sf600Simulator::Fault::Garbage, "B2R ");
  QTest::mouseClick(picture(), Qt::LeftButton);
  ASSERT_EQ(texts->shown.size(), 2);
  EXPECT_TRUE(texts->shown[1].startsWith(QLatin1String("Error: (B2R) incorrect response")))
      << qPrintable(texts->shown[1]);
  EXPECT_EQ(texts->icons[1], unsigned(MB_ICONWARNING));
  EXPECT_EQ(shows(), QLatin1String(kSpectroUncalibrated));
}

}  // namespace
}  // namespace veyra::shell::test
