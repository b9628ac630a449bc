// A TIFF imported as a caller imports it (header by a first filter, a new design from its
// values, the import command through the real module and command managers with the real
// import filter library), saved, and opened again in a second process.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <cmath>
#include <cstring>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "host/host_classes_p.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/import/readers/picture/tiff/tiff_file.h"
#include "termination_sink.h"
#include "testsupport/child_process.h"
#include "testsupport/host_managers.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::import::test {
namespace tiff_import_test {
namespace {

// Runs small generated pictures through the import command and compares the design with the
// formulas or reference files the pictures came from. The fixture starts the host, import() takes
// a file from its header to a saved design, and modelPixels reads the result back. For the two
// TIFF tests describe() also turns the design into text; reopened() lets the design go and starts
// a child, in which TiffImportReopened writes the same text from the saved file. The two processes
// share only that file, a report file and two environment variables, whose presence also makes the
// fixture's own tests skip.
constexpr int kImportNr = 4102;
constexpr std::uint32_t kW = 40, kH = 30;
// Serves three ends: the profile embedded in the CMYK picture, the default profiles in the data
// folder, and the bytes describe() compares with. Without it the fixture skips.
const QString kCmykProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

// Wraps at 256: x 39, y 29 gives 263, stored as 7. The tests call the same function for the
// expected value, so the wrap does no harm.
std::uint8_t grey(std::uint32_t x, std::uint32_t y) { return std::uint8_t(x * 6 + y); }
// Falls by 8 a row, from 255 at the top left to 23 at the bottom left. In row 0 the x term wraps:
// x 1 gives 256, stored as 0.
std::uint8_t alpha(std::uint32_t x, std::uint32_t y) { return std::uint8_t(255 - y * 8 + x % 3); }
// At one pixel neighbouring inks differ by 40, so screens in the wrong order show up as wrong
// pixels.
std::uint8_t ink(std::uint32_t x, std::uint32_t y, int k) { return std::uint8_t(x * 5 + y * 3 + k * 40); }

// An unreadable file gives the same empty array as an empty one, so callers see a mismatch, not an
// error.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Grey with unassociated alpha at 300 per inch with a side drop of half the height; or CMYK
// with ghostscript's profile embedded.
void writeTiff(const QString& path, bool cmyk) {
  // libtiff takes a private tag only once it knows it, so this comes before the file is opened and
  // kRepeatTag is set.
  installRepeatTag();
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  // A failed ASSERT leaves only this function. The tests go on to import() and look at
  // HasFatalFailure after it, which covers both.
  ASSERT_TRUE(tif);
  const int samples = cmyk ? 4 : 2;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // 30 rows in strips of 7 make four full strips and a last one of 2 rows, so a short strip is
  // read as well.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 7u);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0f);
  if (cmyk) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    // libtiff copies the profile when the field is set, so the array may end with this branch.
    QByteArray icc = fileBytes(kCmykProfile);
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, std::uint32_t(icc.size()), icc.data());
  } else {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    // The double 0.5 lies at byte 4 and the 32-bit 1 at byte 12, both in the machine's byte order;
    // bytes 0 to 3 stay 0. memcpy is used since the double is not at a multiple of 8 within the
    // tag.
    std::uint8_t tag[16] = {};
    const double half = 0.5;
    const std::int32_t side = 1;
    std::memcpy(tag + 4, &half, 8);
    std::memcpy(tag + 12, &side, 4);
    TIFFSetField(tif, kRepeatTag, 16u, tag);
  }
  std::vector<std::uint8_t> row(kW * samples);
  for (std::uint32_t y = 0; y < kH; ++y) {
    for (std::uint32_t x = 0; x < kW; ++x)
      for (int k = 0; k < samples; ++k) row[x * samples + k] = cmyk ? ink(x, y, k) : k == 0 ? grey(x, y) : alpha(x, y);
    // Rows go out in ascending order, as libtiff can't write a compressed strip at random.
    ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
  }
  // Writes the last strip and the directory; before this the file can't be read.
  TIFFClose(tif);
}

// The pixels of a model of package 0: line x, pixel i.
std::vector<std::vector<std::uint32_t>> modelPixels(IPattern* design, short model) {
  std::vector<std::vector<std::uint32_t>> out;
  ComPtr<IImageModelContainer> c;
  design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> m;
  // A negative model means that none was found. It is sorted out before the cast, which would turn
  // -1 into 65535.
  if (!c || model < 0 || FAILED(c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model))))
    return out;
  for (std::uint32_t x = 0; x < kW; ++x) {
    ILineData* line = nullptr;
    // A line that can't be read throws away those already collected, so the callers' size check
    // against kW fails instead of a shorter picture being compared.
    if (FAILED(m->ReadLines(int(x), 1, &line)) || !line) return {};
    std::vector<std::uint32_t> pixels(kH);
    for (std::uint32_t i = 0; i < kH; ++i) line->GetPixel(i, &pixels[i]);
    // The line object is released before its line is discarded, and both happen before the next
    // read, so one line is held at a time.
    line->Release();
    m->DiscardLines(int(x), 1);
    out.push_back(std::move(pixels));
  }
  return out;
}

short screenModel(IPattern* design, unsigned short screen) {
  ComPtr<IScreenInfo> si;
  design->GetScreenInfo(si.ReleaseAndGetAddressOf());
  // Stays -1 if there is no screen info, and modelPixels answers -1 with an empty result.
  short model = -1;
  if (si) si->GetImageModelPosition(screen, 0, &model);
  return model;
}

// What a design holds that the import gave it, as lines of text.
QStringList describe(IPattern* design) {
  // The tests read this list by position: 0 is the resolution, 1 the counts, 2 the kind of CMYK
  // profile. With a profile its name is at 3 and the colorway lines start at 4; without one there
  // is no name line and what follows moves up. A new line in between shifts the tests' indexes.
  QStringList out;
  ComPtr<IRawData> raw;
  design->GetRawData(raw.ReleaseAndGetAddressOf());
  double x = 0, y = 0, drop = 0;
  raw->GetResX(&x);
  raw->GetResY(&y);
  raw->GetDropmm(&drop);
  // Fixed decimals make the text from both processes comparable as it stands. 300 per inch is 300
  // / 25.4 = 11.811 per millimetre.
  out << QStringLiteral("resolution %1 %2 drop %3").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(drop, 0, 'f', 3);
  ComPtr<IColorInfo> ci;
  design->GetColorInfo(ci.ReleaseAndGetAddressOf());
  unsigned short screens = 0, masks = 0;
  ci->GetNumberOfScreens(0, &screens);
  ci->GetNumberOfMasks(&masks);
  out << QStringLiteral("screens %1 masks %2").arg(screens).arg(masks);
  ComPtr<IZizEmbeddedProfile> profile;
  design->GetProfile(profile.ReleaseAndGetAddressOf());
  unsigned char* buffer = nullptr;
  unsigned int size = 0;
  if (profile) profile->GetCMYKProfileBuffer(&buffer, &size);
  const bool same = buffer && QByteArray(reinterpret_cast<const char*>(buffer), int(size)) == fileBytes(kCmykProfile);
  // The buffer is the caller's to free, so the comparison with the file has to be done by now.
  // Null is allowed here.
  CoTaskMemFree(buffer);
  out << QStringLiteral("cmyk profile %1")
             .arg(size == 0 ? QStringLiteral("none")
                  : same    ? QStringLiteral("embedded")
                            : QStringLiteral("other"));
  QString profileName;
  if (profile && size != 0) profile->GetCMYKProfileFileName(&profileName);
  if (size != 0) out << QStringLiteral("cmyk profile name %1").arg(profileName);
  // Each ink screen's colour in every colorway against its ink in the recorded CMYK profile:
  // what the colour blocks and every other reader of the colorway print for that screen.
  unsigned short colorways = 0;
  ci->GetNumberOfColorways(&colorways);
  ComPtr<IScreenInfo> si;
  design->GetScreenInfo(si.ReleaseAndGetAddressOf());
  for (unsigned short w = 0; profile && si && w < colorways; ++w) {
    ComPtr<IColorwayHeader> header;
    ci->GetColorwayHeader(w, header.ReleaseAndGetAddressOf());
    const ComPtr<IColorwayColor> colours = header ? header.As<IColorwayColor>() : nullptr;
    // Starts at 1, as the ink screens follow screen 0.
    for (unsigned short s = 1; colours && s < screens; ++s) {
      _ECMYKProperty ink = CMYKProperty_None;
      si->GetCMYKProperty(s, &ink);
      // Both start at -1, which no real colour has. A screen with none of the four inks keeps want
      // at -1, so a colour read for it is printed with its numbers instead of passing as its
      // ink's.
      float want[3] = {-1, -1, -1}, got[3] = {-1, -1, -1};
      if (ink == CMYKProperty_Cyan) profile->GetCyan(&want[0], &want[1], &want[2]);
      if (ink == CMYKProperty_Magenta) profile->GetMagenta(&want[0], &want[1], &want[2]);
      if (ink == CMYKProperty_Yellow) profile->GetYellow(&want[0], &want[1], &want[2]);
      if (ink == CMYKProperty_Black) profile->GetBlack(&want[0], &want[1], &want[2]);
      ComPtr<IBaseColor> c;
      if (SUCCEEDED(colours->GetColor(s, c.ReleaseAndGetAddressOf())) && c) c->GetXYZ(&got[0], &got[1], &got[2]);
      const bool same = std::abs(got[0] - want[0]) < 0.01f && std::abs(got[1] - want[1]) < 0.01f &&
                        std::abs(got[2] - want[2]) < 0.01f;
      out << QStringLiteral("colorway %1 screen %2 ink %3: %4")
                 .arg(w)
                 .arg(s)
                 .arg(int(ink))
                 .arg(same ? QStringLiteral("its ink's colour")
                           : QStringLiteral("XYZ %1 %2 %3, the ink %4 %5 %6")
                                 .arg(got[0], 0, 'f', 2)
                                 .arg(got[1], 0, 'f', 2)
                                 .arg(got[2], 0, 'f', 2)
                                 .arg(want[0], 0, 'f', 2)
                                 .arg(want[1], 0, 'f', 2)
                                 .arg(want[2], 0, 'f', 2));
    }
  }
  // Every pixel of every screen and of the alpha mask, as one checksum line each.
  for (unsigned short s = 1; s < screens; ++s) {
    // The sum depends on the order of the pixels: 1, 2 gives 33 and 2, 1 gives 63. It wraps at 32
    // bits, the same in both processes, and a model that can't be read gives 0.
    quint32 sum = 0;
    for (const auto& line : modelPixels(design, screenModel(design, s)))
      for (std::uint32_t v : line) sum = sum * 31 + (v & 0xFF);
    out << QStringLiteral("screen %1 %2").arg(s).arg(sum);
  }
  ComPtr<IMaskInfo> mi;
  design->GetMaskInfo(mi.ReleaseAndGetAddressOf());
  // Masks count from 0, unlike the screens above.
  for (unsigned short k = 0; mi && k < masks; ++k) {
    short model = -1;
    mi->GetImageModelPosition(k, &model);
    quint32 sum = 0;
    for (const auto& line : modelPixels(design, model))
      for (std::uint32_t v : line) sum = sum * 31 + (v & 0xFF);
    out << QStringLiteral("mask %1 %2").arg(k).arg(sum);
  }
  return out;
}

// Run as a child: opens the saved design and writes down what it holds.
TEST(TiffImportReopened, WritesDownTheDesign) {
  // Set only by reopened(), so an ordinary run of the whole suite skips this test.
  const QString design = qEnvironmentVariable("VEYRA_TIFF_DESIGN");
  if (design.isEmpty()) GTEST_SKIP() << "runs as the child of the TIFF import";
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(design), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  QFile out(qEnvironmentVariable("VEYRA_TIFF_REPORT"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // No line break follows the last line, so splitting the report at line breaks gives back exactly
  // the list describe() made.
  out.write(describe(d.Get()).join(u'\n').toUtf8());
  d->CloseFile(0);
  d->Destroy();
}

// Holds what one import needs and takes it down in order, also when a test or SetUp stops halfway:
// googletest runs TearDown after a failed or skipped SetUp too, so the pointers there may still be
// null.
class TiffImport : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(TIFFTEST_PLUGIN_DIR)); }
  void SetUp() override {
    // The child inherits nothing to import, so the variable that names its design keeps these
    // tests from starting a host there.
    if (!qEnvironmentVariable("VEYRA_TIFF_DESIGN").isEmpty()) GTEST_SKIP() << "the child only reopens";
    if (!QFile::exists(kCmykProfile)) GTEST_SKIP() << "ghostscript's CMYK profile is missing";
    // Installed before the host starts, so that messages are recorded from the beginning; the JPEG
    // test counts warnings in it.
    texts = makeComObject<veyra::test::RecordingTextManager>();
    DllSetLexivar(texts.Get());
    startHost();
    // A failed ASSERT inside startHost returns only from there, so SetUp has to stop itself before
    // it uses modules.
    if (HasFatalFailure()) return;
    ASSERT_EQ(modules->GetModuleIndex(kImportNr, &moduleIndex), S_OK);
    dir = veyra::test::freshDir(QStringLiteral("TIFF import"));
    ASSERT_EQ(settings->SetMonitorProfileString(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc")), S_OK);
    ASSERT_EQ(settings->SetDataDir(dir), S_OK);
    // The data folder is new for the test, so the default profiles have to be put there under
    // these names. The CMYK test takes both away again.
    ASSERT_TRUE(QFile::copy(kCmykProfile, dir + QStringLiteral("/CMYK Trevo Default 2.10.icm")));
    // The design's own CMYK default, which it loads when CMYK screens are added.
    ASSERT_TRUE(QFile::copy(kCmykProfile, dir + QStringLiteral("/CMYK Trevo Pigment.icm")));
  }
  // The order matters: the command's work on the design ends and pending events are drained before
  // the command goes, the design is destroyed while the host still runs, and the text manager is
  // withdrawn last, before the member that holds it ends. After reopened() design is null, so its
  // two steps are skipped.
  void TearDown() override {
    if (cmdMgr && design) {
      EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    }
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    cmdMgr = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    if (modules) stopHost();
    DllSetLexivar(nullptr);
  }

  // The caller's part: the header from a first filter, the design from its values, the command.
  void import(const QString& file) {
    // The filter is looked up by the last four characters in lower case, ".tif" for "grey.tif". A
    // file for this function needs an extension of three letters.
    GUID clsid{};
    ASSERT_EQ(modules->GetImportFilterCLSID(file.right(4).toLower(), &clsid), S_OK);
    _structImportParameters record;
    record.bstrFileName = file;
    {
      // The inner block releases the first filter before the command starts; only the design and
      // the record go on from here.
      ComPtr<IVeyraCreate> create;
      ASSERT_EQ(createInstance<IVeyraCreate>(clsid, create.ReleaseAndGetAddressOf()), S_OK);
      ASSERT_EQ(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), S_OK);
      const ComPtr<IImportFilter> first = create.As<IImportFilter>();
      // The getters below hand out what the header gave, so it is read first.
      ASSERT_EQ(first->ReadImportHeader(), S_OK) << veyra::test::errorText(create.Get()).toStdString();
      unsigned int w = 0, h = 0;
      double drop = 0, resX = 0, resY = 0;
      _EDropKind kind{};
      _EHalftoneMode halftone{};
      _ECompressMode compress{};
      char isVirtual = 0;
      first->GetWidthPixel(&w);
      first->GetHeightPixel(&h);
      first->GetDropMM(&drop);
      first->GetDropKind(&kind);
      first->GetResX(&resX);
      first->GetResY(&resY);
      ASSERT_EQ(first->GetCreationModeForFirstModel(&halftone, &compress, &isVirtual), S_OK);
      ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
      ASSERT_EQ(design->SetName(dir + QStringLiteral("/imported.ziz")), S_OK);
      // Size, drop and resolution come from the picture's header, so a wrong header value shows up
      // later in describe().
      ASSERT_EQ(design->NewFile(w, h, drop, kind, resX, resY, 0x00FFFFFF, halftone, compress, isVirtual), S_OK)
          << veyra::test::errorText(design.Get()).toStdString();
      ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
      ASSERT_EQ(design->SetImportName(file), S_OK);
    }
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(host::CLSID_ImportCommand, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    // ConnectPlugIn fills in the connection that StartCommandForPattern needs, and the command is
    // tied to the design before StartCmd runs it.
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    ASSERT_EQ(cmdMgr->StartCommandForPattern(created.Get(), moduleIndex, connection, kImportNr, design.Get(), 0,
                                             CmdMode_Background),
              S_OK);
    const ComPtr<TerminationSink> sink = makeComObject<TerminationSink>();
    // A number from 0 up names the job and later fetches its error; a negative one means that it
    // did not start.
    const int job = command->StartCmd(sink.Get(), CmdMode_Background, &record);
    ASSERT_GE(job, 0) << veyra::test::errorText(command.Get()).toStdString();
    // The job runs in the background, so the loop keeps the events moving in steps of up to 20 ms
    // until the sink is told of the end or 60 seconds are over. The ASSERT after it tells the two
    // apart.
    QElapsedTimer t;
    t.start();
    while (!sink->ended && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(sink->ended);
    _QVComError e{};
    // Fetched before the check, so that a failed job's number and text are in the message.
    cmdMgr->GetJobError(unsigned(job), &e);
    ASSERT_EQ(sink->record.boError, 0) << e.inErrNumber << " " << e.bstrLangIndependant.toStdString();
    // Saves a second time, now with the imported content; this is the state the child opens.
    ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
  }
  // The saved design as a second process finds it, once this one has let it go.
  QStringList reopened() {
    // Everything that holds the design here has to go before the child opens the file for reading
    // and writing, so callers first release interfaces they took from it. Setting design to null
    // keeps TearDown from ending it twice.
    EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    EXPECT_EQ(design->CloseFile(0), S_OK);
    design->Destroy();
    design = nullptr;
    const QString report = dir + QStringLiteral("/report.txt");
    QString output;
    EXPECT_TRUE(veyra::test::runTestChild(QStringLiteral("TiffImportReopened.*"),
                                          {{QStringLiteral("VEYRA_TIFF_DESIGN"), dir + QStringLiteral("/imported.ziz")},
                                           {QStringLiteral("VEYRA_TIFF_REPORT"), report}},
                                          &output))
        << output.toStdString();
    // A missing report gives a list of one empty string, which equals no description, so the
    // caller's comparison fails.
    return QString::fromUtf8(fileBytes(report)).split(u'\n');
  }

  // Declared first and so destroyed last, after the command and the design that may still report
  // through it.
  ComPtr<veyra::test::RecordingTextManager> texts;
  CFinalDestroyPtr<IVeyraCommand> command;
  int moduleIndex = -1;
  QString dir;
  ComPtr<IPattern> design;
};

TEST_F(TiffImport, GreyWithAlphaKeepsPixelsResolutionDropAndMaskInTheSavedDesign) {
  const QString file = dir + QStringLiteral("/grey.tif");
  writeTiff(file, false);
  import(file);
  if (HasFatalFailure()) return;
  // Line x is the picture's column x from the bottom up; the ink is the darkness.
  const auto density = modelPixels(design.Get(), screenModel(design.Get(), 1));
  ASSERT_EQ(density.size(), std::size_t(kW));
  int wrong = 0;
  for (std::uint32_t x = 0; x < kW; ++x)
    for (std::uint32_t i = 0; i < kH; ++i) wrong += (density[x][i] & 0xFF) != 255u - grey(x, kH - 1 - i);
  EXPECT_EQ(wrong, 0);
  ComPtr<IMaskInfo> mi;
  design->GetMaskInfo(mi.ReleaseAndGetAddressOf());
  ASSERT_TRUE(mi);
  short maskModel = -1;
  mi->GetImageModelPosition(0, &maskModel);
  const auto mask = modelPixels(design.Get(), maskModel);
  ASSERT_EQ(mask.size(), std::size_t(kW));
  wrong = 0;
  for (std::uint32_t x = 0; x < kW; ++x)
    for (std::uint32_t i = 0; i < kH; ++i) wrong += (mask[x][i] & 0xFF) != alpha(x, kH - 1 - i);
  EXPECT_EQ(wrong, 0);
  const QStringList here = describe(design.Get());
  EXPECT_EQ(here.value(0), QStringLiteral("resolution 11.811 11.811 drop 1.270"));  // 30 / 11.811 / 2
  EXPECT_EQ(here.value(1), QStringLiteral("screens 2 masks 1"));
  EXPECT_EQ(here.value(2), QStringLiteral("cmyk profile none"));
  mi.Reset();  // the design's end comes with the reopening
  EXPECT_EQ(reopened(), here);
}

TEST_F(TiffImport, CmykKeepsItsInksAndEmbeddedProfileInTheSavedDesign) {
  // The picture's own profile needs neither default file.
  for (const char* name : {"/CMYK Trevo Default 2.10.icm", "/CMYK Trevo Pigment.icm"})
    ASSERT_TRUE(QFile::remove(dir + QLatin1String(name)));
  const QString file = dir + QStringLiteral("/cmyk.tif");
  writeTiff(file, true);
  import(file);
  if (HasFatalFailure()) return;
  for (unsigned short s = 1; s <= 4; ++s) {
    const auto inks = modelPixels(design.Get(), screenModel(design.Get(), s));
    ASSERT_EQ(inks.size(), std::size_t(kW)) << s;
    int wrong = 0;
    for (std::uint32_t x = 0; x < kW; ++x)
      for (std::uint32_t i = 0; i < kH; ++i) wrong += (inks[x][i] & 0xFF) != ink(x, kH - 1 - i, s - 1);
    EXPECT_EQ(wrong, 0) << "screen " << s;
  }
  const QStringList here = describe(design.Get());
  // The four inks and screen 0.
  EXPECT_EQ(here.value(1), QStringLiteral("screens 5 masks 0"));
  EXPECT_EQ(here.value(2), QStringLiteral("cmyk profile embedded"));
  EXPECT_EQ(here.value(3).toStdString(), "cmyk profile name Embedded CMYK profile");
  // Screen s is at index 3 + s, after the profile's name, and its ink property has the same number
  // as the screen.
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(here.value(3 + s).toStdString(),
              QStringLiteral("colorway 0 screen %1 ink %2: its ink's colour").arg(s).arg(s).toStdString());
  EXPECT_EQ(reopened(), here);
}

// Raster formats on their Debian libraries, through the real command.

// The grey picture as a PGM, then the shell commands over it in the folder.
bool makeFromGrey(const QString& dir, const QString& commands) {
  QFile pgm(dir + QStringLiteral("/grey.pgm"));
  if (!pgm.open(QIODevice::WriteOnly)) return false;
  pgm.write(QStringLiteral("P5 %1 %2 255\n").arg(kW).arg(kH).toLatin1());
  for (std::uint32_t y = 0; y < kH; ++y)
    for (std::uint32_t x = 0; x < kW; ++x) pgm.putChar(char(grey(x, y)));
  pgm.close();
  QProcess p;
  p.setWorkingDirectory(dir);
  // The shell reports the status of the last command in a pipe, so a failure further up can pass
  // here and shows only in the picture. A timeout, a crash or a status other than 0 gives false.
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commands});
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_F(TiffImport, ADamagedJpegIsImportedWithOneWarning64) {
  if (QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty()) GTEST_SKIP() << "cjpeg is missing";
  // A restart marker after every block: 40 by 30 grey pixels are 5 by 4 blocks, enough for the
  // markers to run through their eight numbers.
  ASSERT_TRUE(makeFromGrey(dir, QStringLiteral("cjpeg -restart 1B grey.pgm > in.jpg")));
  QByteArray bytes = fileBytes(dir + QStringLiteral("/in.jpg"));
  // Finds the second marker, as they count from D0. Within the coded data an FF that is no marker
  // is followed by 00, so picture data can't match.
  const qsizetype rst = bytes.indexOf(QByteArray("\xFF\xD1", 2));
  ASSERT_GT(rst, 0);
  bytes[rst + 1] = '\xD5';  // a restart marker out of sequence: libjpeg reads past it
  const QString file = dir + QStringLiteral("/damaged.jpg");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  out.close();
  import(file);
  if (HasFatalFailure()) return;
  // import() has already required the job to end without an error, so the damage must cost one
  // warning and nothing more.
  EXPECT_EQ(std::ranges::count_if(texts->messages,
                                  [](const auto& m) { return m.kind == QLatin1String("warning") && m.number == 64; }),
            1);
}

TEST_F(TiffImport, ABiLevelPngWhoseWhiteIsIndexOneImportsItsBlackAsInk) {
  if (QStandardPaths::findExecutable(QStringLiteral("pnmtopng")).isEmpty()) GTEST_SKIP() << "netpbm is missing";
  // The palette file puts black at index 0 and white at index 1. The same threshold makes ref.pbm,
  // so the reference has the same black pixels as the PNG.
  ASSERT_TRUE(makeFromGrey(dir, QStringLiteral("printf 'P3 2 1 255 0 0 0 255 255 255\\n' > bw.ppm && "
                                               "pgmtopbm -threshold grey.pgm | ppmtoppm | pnmtopng -palette=bw.ppm > "
                                               "in.png && pgmtopbm -threshold grey.pgm > ref.pbm")));
  import(dir + QStringLiteral("/in.png"));
  if (HasFatalFailure()) return;
  const QByteArray pbm = fileBytes(dir + QStringLiteral("/ref.pbm"));
  // Counted from the end, so the text header needn't be parsed: 5 bytes a row by 30 rows are the
  // last 150 bytes.
  const qsizetype raster = pbm.size() - qsizetype((kW + 7) / 8 * kH);
  const auto black = [&](std::uint32_t x, std::uint32_t y) {
    // In a PBM the highest bit is the leftmost pixel and 1 is black: x 10 is in byte 1, shifted
    // right by 5.
    return (std::uint8_t(pbm[raster + qsizetype(y * ((kW + 7) / 8) + x / 8)]) >> (7 - x % 8) & 1) != 0;
  };
  const auto density = modelPixels(design.Get(), screenModel(design.Get(), 1));
  ASSERT_EQ(density.size(), std::size_t(kW));
  int wrong = 0, ink = 0;
  for (std::uint32_t x = 0; x < kW; ++x)
    for (std::uint32_t i = 0; i < kH; ++i) {
      const bool set = (density[x][i] & 0xFF) != 0;
      wrong += set != black(x, kH - 1 - i);
      ink += set;
    }
  EXPECT_EQ(wrong, 0);
  // Keeps a blank import from passing against a blank reference.
  EXPECT_GT(ink, 0);
  EXPECT_EQ(describe(design.Get()).value(1), QStringLiteral("screens 2 masks 0"));
}

}  // namespace
}  // namespace tiff_import_test
}  // namespace veyra::import::test
