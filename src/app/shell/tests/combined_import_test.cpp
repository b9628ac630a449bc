// Image files combined into one design through the real import filter library, with TIFFs
// made by netpbm: each file becomes a screen of the saved design; files of another size or
// kind are refused before anything is written, and a failure leaves an old design as it was.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "app/shell/documents/combined_import.h"
#include "app/shell/documents/combined_open.h"
#include "app/shell/documents/import_road.h"
#include "app/shell/error_numbers.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/veyra_exception.h"
#include "testsupport/host_managers.h"
#include "testsupport/ravelin_bytes.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/system_database.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::app {
namespace combined_import_test {
namespace {

// Width and height differ, so a mix-up of lines and pixels shows up in the sizes.
constexpr int kW = 40, kH = 30;

// Runs a shell command line in dir. False covers a shell that does not start, one still running
// after 30 seconds, a crash and a non-zero exit code. For a pipeline the shell reports the status
// of its last command only.
bool run(const QString& dir, const QString& command) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with content they know or check the size.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The grey values of a binary PGM, row by row.
QByteArray pgmPixels(const QString& path) {
  // The header is compared as a whole, "P5\n40 30\n255\n", so a picture of another size or depth
  // gives an empty array instead of shifted pixels. The size check in the test then catches it.
  const QByteArray all = bytesOf(path);
  const QByteArray head = QByteArray("P5\n") + QByteArray::number(kW) + ' ' + QByteArray::number(kH) + "\n255\n";
  return all.startsWith(head) ? all.mid(head.size()) : QByteArray();
}

// Screen s of the design's first package: line x, pixel i, as bytes.
std::vector<QByteArray> screenLines(IPattern* design, unsigned short s) {
  ComPtr<IScreenInfo> screens;
  design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  // Starts at -1 so that a position which was never filled in counts as missing, like a failed
  // call. Each way out of this function before the end returns an empty list, which callers tell
  // apart by its size.
  short position = -1;
  if (!screens || FAILED(screens->GetImageModelPosition(s, 0, &position)) || position < 0) return {};
  ComPtr<IImageModelContainer> models;
  design->GetImageModelContainer(0, models.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> model;
  if (!models || FAILED(models->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position))))
    return {};
  std::vector<QByteArray> lines;
  // The design holds the picture turned: it has kW lines of kH pixels, one line for each picture
  // column.
  for (int x = 0; x < kW; ++x) {
    // A plain pointer, so the reference has to be given back by hand. Each line is released and
    // then discarded before the next is read, which keeps one line at a time in use.
    ILineData* line = nullptr;
    if (FAILED(model->ReadLines(x, 1, &line)) || !line) return {};
    QByteArray pixels(kH, 0);
    for (int i = 0; i < kH; ++i) {
      unsigned int v = 0;
      line->GetPixel(unsigned(i), &v);
      // Only the low byte of the value is kept, enough for 8-bit greys.
      pixels[i] = char(v & 0xFF);
    }
    line->Release();
    model->DiscardLines(x, 1);
    lines.push_back(pixels);
  }
  return lines;
}

class CombinedImport : public ::testing::Test, protected test::HostManagers {
 protected:
  // Set once for the suite, ahead of every SetUp, because the host started there has to find the
  // filters through it.
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(COMBINETEST_PLUGIN_DIR)); }
  void SetUp() override {
    for (const char* tool : {"pgmramp", "pamtotiff", "pnmtotiff", "ppmpat"})
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) GTEST_SKIP() << tool << " is missing";
    texts = makeComObject<test::RecordingTextManager>();
    // The text manager is in place before the host starts and is withdrawn only after the host has
    // stopped. The member keeps it alive in between.
    DllSetLexivar(texts.Get());
    startHost();
    // A fatal failure inside startHost returns only from startHost, so it has to be asked for
    // here.
    if (HasFatalFailure()) return;
    dir = test::freshDir(QStringLiteral("combined import"));
    ASSERT_EQ(settings->SetMonitorProfileString(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc")), S_OK);
    ASSERT_EQ(settings->SetDataDir(dir), S_OK);
    ASSERT_EQ(settings->SetImportRes(4.0), S_OK);
    // Two greys across and down, one of another size, one in colours.
    ASSERT_TRUE(run(dir, QStringLiteral("pgmramp -lr %1 %2 > b.pgm && pamtotiff b.pgm > b.tif && "
                                        "pgmramp -tb %1 %2 > c.pgm && pamtotiff c.pgm > c.tif && "
                                        "pgmramp -lr %1 %3 | pamtotiff > small.tif && "
                                        "ppmpat -g2 %1 %2 | pnmtotiff > colour.tif")
                             .arg(kW)
                             .arg(kH)
                             .arg(kH - 1)));
  }
  void TearDown() override {
    drain();
    // TearDown runs even when SetUp skipped the test, and then there is no host to stop.
    if (modules) stopHost();
    DllSetLexivar(nullptr);
  }
  QString path(const char* name) const { return QDir(dir).filePath(QLatin1String(name)); }
  // Sorted by name, so two listings can be compared directly; a leftover or a missing file makes
  // them differ.
  QStringList entries() const { return QDir(dir).entryList(QDir::Files, QDir::Name); }

  // The error number combining names into target throws, 0 when it succeeds.
  int combineError(const QStringList& names, const QString& target) {
    // Only the exception that carries an error number is turned into a result. Any other one
    // leaves the function and fails the test.
    try {
      combineIntoFile(names, target);
    } catch (const CVeyraException& e) {
      return e.errNumber();
    }
    return 0;
  }

  ComPtr<test::RecordingTextManager> texts;
  QString dir;
};

// Reads the saved file back through a new design object and compares every pixel with the PGM the
// TIFF was made from, so both the import and the writing are covered.
TEST_F(CombinedImport, EachFileBecomesAScreenOfTheSavedDesign) {
  const QString target = path("b.ziz");
  ASSERT_FALSE(combineIntoFile({path("b.tif"), path("c.tif")}, target));
  ComPtr<IPattern> design;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(design->SetName(target), S_OK);
  ASSERT_EQ(design->OpenFile(PatternAccess_Read), S_OK) << test::errorText(design.Get()).toStdString();
  ComPtr<IColorInfo> colours;
  design->GetColorInfo(colours.ReleaseAndGetAddressOf());
  unsigned short screens = 0;
  ASSERT_TRUE(colours);
  colours->GetNumberOfScreens(0, &screens);
  // Two files give three screens; the pictures are in screens 1 and 2, which is why the loop below
  // starts at 1.
  EXPECT_EQ(screens, 3);
  // Line x is the picture's column x from the bottom up; the ink is the darkness.
  const QByteArray grey[] = {pgmPixels(path("b.pgm")), pgmPixels(path("c.pgm"))};
  for (unsigned short s = 1; s <= 2; ++s) {
    const std::vector<QByteArray> lines = screenLines(design.Get(), s);
    ASSERT_EQ(lines.size(), std::size_t(kW)) << "screen " << s;
    // The comparison indexes straight into the array, so its size is asserted first.
    ASSERT_EQ(grey[s - 1].size(), kW * kH);
    // Differences are counted, so a wrong picture gives one message instead of up to 40 * 30 =
    // 1200. Pixel i of line x is compared with row 29 - i: for x = 3 and i = 0 that is index 29 *
    // 40 + 3 = 1163. A grey of 255 must give ink 0.
    int wrong = 0;
    for (int x = 0; x < kW; ++x)
      for (int i = 0; i < kH; ++i) wrong += quint8(lines[x][i]) != 255 - quint8(grey[s - 1][(kH - 1 - i) * kW + x]);
    EXPECT_EQ(wrong, 0) << "screen " << s;
  }
  // The interface taken from the design is given back before the design is closed and destroyed.
  colours.Reset();
  design->CloseFile(0);
  design->Destroy();
  // Only the pictures, their sources and the design remain.
  EXPECT_EQ(entries().filter(QStringLiteral(".ziz")), QStringList{QStringLiteral("b.ziz")});
}

TEST_F(CombinedImport, RefusedFilesLeaveTheOldDesignAndNoOtherFile) {
  const QString target = path("b.ziz");
  {
    // The braces close the file, which writes its buffer out before the import looks at it.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the design that was there");
  }
  // The temporary object creates an empty file and closes it at the end of the statement.
  QFile(path("b.xyz")).open(QIODevice::WriteOnly);  // a kind no filter reads
  const QStringList before = entries();
  struct Case {
    QStringList names;
    int error;
  };
  // The size mismatch is tried in both orders, so the first file's size sets the measure whichever
  // one is smaller. All cases share one folder and one old design, both checked after each case,
  // so a file left by one refusal is noticed at once.
  const Case cases[] = {
      {{path("b.tif"), path("small.tif")}, err::CombinedSizeMismatch},
      {{path("small.tif"), path("b.tif")}, err::CombinedSizeMismatch},
      {{path("b.tif"), path("colour.tif")}, err::FileNotCombinable},
      {{path("b.pgm"), path("c.tif")}, err::FileNotCombinable},  // read, but not combined
      {{path("b.xyz"), path("c.tif")}, err::NoImportFilter},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combineError(c.names, target), c.error) << c.names.join(u' ').toStdString();
    EXPECT_EQ(bytesOf(target), QByteArray("the design that was there"));
    EXPECT_EQ(entries(), before);
  }
}

// The command overwrites 200 bytes from offset 8 with 0xFF. A TIFF's fixed header is the first 8
// bytes, and conv=notrunc keeps the rest of the file, so the damage shows only when the lines are
// read. The broken file comes second, when the lines of the good one have already been taken in.
// It is tried without and with an old design at the target.
TEST_F(CombinedImport, AFileFailingWhileItsLinesAreReadLeavesNoHalfDesign) {
  // The header is whole, the compressed picture data is not.
  ASSERT_TRUE(run(dir, QStringLiteral("pamtotiff -lzw c.pgm > broken.tif && head -c 200 /dev/zero | tr '\\0' '\\377' | "
                                      "dd of=broken.tif bs=1 seek=8 conv=notrunc 2>/dev/null")));
  const QString target = path("b.ziz");
  // Any error number will do; what matters here is that the failure is reported and what it leaves
  // behind.
  EXPECT_NE(combineError({path("b.tif"), path("broken.tif")}, target), 0);
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(entries().filter(QStringLiteral(".ziz")).isEmpty()) << entries().join(u' ').toStdString();
  // Over an old design: the old one stays, and nothing beside it.
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  const QStringList before = entries();
  EXPECT_NE(combineError({path("b.tif"), path("broken.tif")}, target), 0);
  EXPECT_EQ(bytesOf(target), QByteArray("old"));
  EXPECT_EQ(entries(), before);
}

// The progress starts at 0 and rises with the lines of both files; a stop asked in the
// second file leaves the old design as it was and nothing beside it.
TEST_F(CombinedImport, TheProgressRisesOverAllFilesAndAStopLeavesTheOldDesign) {
  const QString target = path("b.ziz");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  const QStringList before = entries();
  std::vector<unsigned int> told;
  CombineOptions options;
  // Returning true asks for the stop. Both files have the same size, so each accounts for half the
  // progress and 75 falls inside the second.
  options.progress = [&told](unsigned int percent) {
    told.push_back(percent);
    // Without the pause the 2 * 40 lines could be read within one interval, and too few reports
    // would come to judge the order.
    std::this_thread::sleep_for(std::chrono::milliseconds(55));  // past the 50 ms between reports
    return percent >= 75;
  };
  EXPECT_THROW(combineIntoFile({path("b.tif"), path("c.tif")}, target, options), CombineStopped);
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(told.front(), 0u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_GE(told.back(), 75u);
  // Below 100 shows that the import ended at the stop and did not run to its end first.
  EXPECT_LT(told.back(), 100u);
  EXPECT_EQ(bytesOf(target), QByteArray("old"));
  EXPECT_EQ(entries(), before);
}

// The target is derived from the first name, so b.tif leads to the existing b.ziz and to the
// question. On No the callback supplies another name, and an empty string from it means cancelled.
// The function returns the path it wrote, or an empty string when it wrote none.
TEST_F(CombinedImport, AnExistingTargetIsReplacedOnlyWhenTheUserAgrees) {
  const QString target = path("b.ziz");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  const QStringList names{path("b.tif"), path("c.tif")};
  // No, then another name; No, then cancelled.
  texts->answers = {IDNO};
  EXPECT_EQ(combineChosenFiles(names, [&](const QString&) { return path("other.ziz"); }), path("other.ziz"));
  EXPECT_TRUE(QFileInfo::exists(path("other.ziz")));
  texts->answers = {IDNO};
  EXPECT_EQ(combineChosenFiles(names, [](const QString&) { return QString(); }), QString());
  EXPECT_EQ(bytesOf(target), QByteArray("old"));
  texts->answers = {IDYES};
  // The callback would cancel if it were asked, so getting the target back shows that a Yes goes
  // ahead without asking for another name.
  EXPECT_EQ(combineChosenFiles(names, [](const QString&) { return QString(); }), target);
  EXPECT_NE(bytesOf(target), QByteArray("old"));
  // One question for each of the three calls: other.ziz did not exist, so choosing it raised no
  // second one.
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), (std::vector<int>{10, 10, 10}));
}

// Only the last suffix goes, whatever its case: b.c.tif gives b.c.ziz. A dot in a folder name does
// not count, so /d.x/b just gains the ending. A name that starts with its only dot has no suffix
// to replace, and .tif becomes .tif.ziz.
TEST(CombinedTargetName, IsTheFirstFileNameWithItsOwnSuffixReplaced) {
  const std::pair<const char*, const char*> cases[] = {
      {"/d/b.tif", "/d/b.ziz"},         {"/d/b.TIFF", "/d/b.ziz"},  {"/d.x/b", "/d.x/b.ziz"},
      {"/d.x/b.c.tif", "/d.x/b.c.ziz"}, {"/d/.tif", "/d/.tif.ziz"}, {"b.pcx", "b.ziz"},
  };
  for (const auto& [name, target] : cases)
    EXPECT_EQ(combinedTargetName(QLatin1String(name)), QLatin1String(target)) << name;
}

// Grey Ravelin files need a production calibration: File Open asks for it through its asker,
// once per file of a combined open unless an answer is to be used for all, and every reader
// takes the pair (the screen it fills names it). Over a real calibration database.
class CalibratedOpen : public CombinedImport {
 protected:
  void SetUp() override {
    QString why;
    // The database is looked for before the host is started, so a machine without one skips with
    // nothing to undo.
    if (!test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    CombinedImport::SetUp();
    // A skip or fatal failure in the base returns only from the base's SetUp, so this one must
    // stop by itself.
    if (IsSkipped() || HasFatalFailure()) return;
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    // The record set is connected before the calibrator is created and the calibration is saved.
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("calibrated_open"))), S_OK);
    calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
    ASSERT_TRUE(calibrator);
    DllSetCalibrator(calibrator.Get());
    std::vector<unsigned short> curve(255);
    // The curve rises evenly from 16 to 16 * 255 = 4080. The largest product fits the 16-bit type,
    // so the cast loses nothing.
    for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = std::uint16_t(16 * (i + 1));
    unsigned short spline[2] = {0, 0};
    ASSERT_EQ(
        calibrator->SaveCalibration(QStringLiteral("Acme"), QStringLiteral("Cotton"), 0, QString(), ScreenType_Lack,
                                    TypeOfOutputDevice_Endless, QStringLiteral("E"), 155, 45, 0.25f, RasterMode_Hexagon,
                                    RasterCorr_Repeat, 0.3f, 1, QString(), 100, 100, 1, 3, 97, 5, 250, curve.data(),
                                    unsigned(curve.size()), 4095, 0, 1, 1, 0, OutputMode_SpiralInvers, 1, 1, 1, 1, 1, 0,
                                    0, 0, 0, 0, 0, 0, spline, 1, QString(), QString(), 0.8f, EngravingMode_Analog, 0,
                                    640, PrintMedium_Screen, ProductionPreProcessing_Rasterize),
        S_OK);
    // Three files of 40 x 30 pixels, all of the value 100. What tells the runs apart is the
    // calibration, not the picture.
    for (const char* name : {"g1.grt", "g2.grt", "g3.grt"}) {
      import::test::DocSpec d{.width = kW, .height = kH};
      d.lines = QByteArray(kW * kH, char(100));
      QFile f(path(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(import::test::ravelinDocument(d));
      greys << f.fileName();
    }
  }
  void TearDown() override {
    // The calibrator is empty when SetUp skipped early. Otherwise it is released before the base
    // stops the host.
    if (calibrator) DllReleaseCalibrator();
    CombinedImport::TearDown();
  }
  // Counts how often it is called and always answers with the pair saved in SetUp; forAll says
  // whether the answer holds for the remaining files. The returned function refers to the fixture,
  // so it must not outlive the test.
  CalibrationAsker asker(bool forAll) {
    return [this, forAll] {
      ++asked;
      return CalibrationChoice{QStringLiteral("Acme"), QStringLiteral("Cotton"), forAll};
    };
  }
  // The production calibration each of the design's first screens names.
  QStringList calibrationsOf(const QString& file, unsigned short screens) {
    // EXPECT is used because ASSERT works only in functions that return nothing. If the screen
    // information is missing, the list stays empty and the caller's comparison fails.
    ComPtr<IPattern> design;
    EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(design->SetName(file), S_OK);
    EXPECT_EQ(design->OpenFile(PatternAccess_Read), S_OK) << test::errorText(design.Get()).toStdString();
    ComPtr<IScreenInfo> info;
    design->GetScreenInfo(info.ReleaseAndGetAddressOf());
    QStringList names;
    for (unsigned short s = 1; info && s <= screens; ++s) {
      QString customer, name;
      info->GetProductionName(s, &customer, &name);
      names << customer + u'/' + name;
    }
    design->CloseFile(0);
    return names;
  }

  // Declared ahead of the record set and therefore destroyed after it, since members go in reverse
  // order.
  test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<ICalibrator> calibrator;
  QStringList greys;
  int asked = 0;
};

TEST_F(CalibratedOpen, CombinedGreyFilesAskOnceWithUseForAllElseOncePerFile) {
  const QString all = QStringLiteral("Acme/Cotton");
  for (const bool forAll : {true, false}) {
    asked = 0;
    // Each run writes its own file, so the second result cannot be the first one left in place.
    const QString target = path(forAll ? "all.ziz" : "each.ziz");
    CombineOptions options;
    options.askCalibration = asker(forAll);
    ASSERT_NO_THROW(combineIntoFile(greys, target, options));
    EXPECT_EQ(asked, forAll ? 1 : 3);
    // The screens must name the pair in both runs: using one answer for all files has to reach the
    // second and third file too.
    EXPECT_EQ(calibrationsOf(target, 3), (QStringList{all, all, all})) << forAll;
  }
}

TEST_F(CalibratedOpen, APlainOpenAsksOnceAndACommandLinePairAsksNothing) {
  ImportOptions options;
  options.askCalibration = asker(false);
  ASSERT_NO_THROW(importToFile(greys[0], path("one.ziz"), options));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(calibrationsOf(path("one.ziz"), 1), QStringList{QStringLiteral("Acme/Cotton")});
  // The asker is still set in the options, so an unchanged count shows that a given pair takes
  // precedence over asking. The counter is not reset in this test and stays at 1 to the end.
  options.customer = QStringLiteral("Acme");
  options.calibration = QStringLiteral("Cotton");
  ASSERT_NO_THROW(importToFile(greys[1], path("two.ziz"), options));
  EXPECT_EQ(asked, 1);
  // A TIFF needs none: nothing is asked.
  ASSERT_NO_THROW(importToFile(path("b.tif"), path("tif.ziz"), ImportOptions{.askCalibration = asker(false)}));
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace combined_import_test
}  // namespace veyra::app
