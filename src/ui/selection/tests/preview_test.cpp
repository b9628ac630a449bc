// What the open dialog shows of a file and whether OK may be pressed: the requirements, the
// design's pages against the desktop thumbnailer's reading of the same file, and TIFFs read
// through the import filter against what libtiff's tiffinfo reports.
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "desktop/design_facts.h"
#include "framework/interfaces/import_filter.h"
#include "platform/plugin_registrar.h"
#include "testsupport/qstring_print.h"
#include "testsupport/test_design.h"
#include "ui/selection/file_preview.h"
#include "ui/selection/preview_pages.h"
#include "ui/selection/selection_texts.h"
#include "ui/selection/tests/selection_fixture.h"

namespace veyra::selection::test {
namespace preview_test {
namespace {

// A zero limit asks nothing. The size comes first: with {true, 5, 9999} the design without a
// picture and with only two screens fails all three requirements, yet the size message is the one
// returned.
TEST(RequirementsTest, EachRequirementFailsWithItsMessageInOrder) {
  DesignCheck d;
  d.sizes = {10, 10, 0, 10, 10};  // 100 x 100 pixels: a square size of 10000
  d.hasPicture = true;
  d.screens = 2;
  struct Case {
    Requirements r;
    DesignCheck design;
    int message;
  };
  // Copied after d is filled, so it still has its two screens and differs in the picture alone.
  DesignCheck noPicture = d;
  noPicture.hasPicture = false;
  const Case cases[] = {
      {{false, 0, 0}, d, 0},
      {{false, 0, 10000}, d, 0},  // exactly the limit passes
      {{false, 0, 9999}, d, text::DesignTooLarge},
      {{true, 5, 9999}, noPicture, text::DesignTooLarge},  // the first failure is told
      {{true, 0, 0}, noPicture, text::NoPicture},          // screens do not make a picture
      {{false, 2, 0}, d, 0},
      {{false, 3, 0}, d, text::TooFewScreens},
  };
  for (const Case& c : cases) EXPECT_EQ(failedRequirement(c.r, c.design), c.message) << c.r.maxSquareSize;
}

class PreviewTest : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    veyra::test::prepareDesignProcess();
  }
  // Leaves a closed design file on disk, so that the code under test opens it afresh. EXPECT is
  // used because gtest's ASSERT macros return without a value and cannot stand in a function that
  // returns a QString; after a failed save the path is still returned.
  QString savedDesign(const QString& name, unsigned int width, unsigned int height) {
    const QString path = dir.filePath(name);
    veyra::test::DesignSpec spec;
    spec.minimal = true;
    spec.width = width;
    spec.height = height;
    ComPtr<IPattern> design = veyra::test::buildDesign(path, spec);
    EXPECT_EQ(design->SaveFile(path), S_OK);
    design->CloseFile(0);
    design->Destroy();
    return path;
  }
  // The standard design maker, counting the designs it makes.
  DesignMaker counting() {
    // The maker holds the fixture's pointer, so it must not outlive the test. The count adds up
    // over all makers of one test and is not set back between checks.
    return [this] {
      ++made;
      return standardDesignMaker()();
    };
  }
  int made = 0;
};

TEST_F(PreviewTest, WithoutRequirementsNoDesignIsOpenedForTheCheck) {
  const QString a = savedDesign(QStringLiteral("a.ziz"), 40, 30);
  // The same name twice and no requirement: the answer is yes without a design being made, which
  // keeps a plain file choice cheap.
  EXPECT_TRUE(designsMeet({a, a}, {}, counting()));
  EXPECT_EQ(made, 0);
  // One screen is asked for. The missing design and the TIFF neither cost a design nor make the
  // answer no; only a.ziz is looked at, and it passes.
  EXPECT_TRUE(designsMeet({a, dir.filePath(QStringLiteral("gone.ziz")), file(QStringLiteral("p.tif"))}, {false, 1, 0},
                          counting()));
  EXPECT_EQ(made, 1);  // only the design that exists
  // 40 x 30 is 1200 pixels, far over the limit of 1.
  EXPECT_FALSE(designsMeet({a}, {false, 0, 1}, counting()));
}

TEST_F(PreviewTest, TheDesignsPagesShowWhatTheThumbnailerReadsOfTheSameFile) {
  const QString path = savedDesign(QStringLiteral("shown.ziz"), 120, 80);
  const desktop::DesignFacts facts = desktop::readDesign(path, desktop::DesignKind::Current, true);
  // Everything below reads through facts.picture, so the test must end here when the thumbnailer
  // found none.
  ASSERT_TRUE(facts.picture);
  const FilePreview p = previewOfDesign(path, {}, counting());
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(p.usable);
  EXPECT_EQ(p.message, 0);
  EXPECT_DOUBLE_EQ(p.sizes.widthMm, facts.size.widthMm);
  EXPECT_DOUBLE_EQ(p.sizes.heightMm, facts.size.heightMm);
  EXPECT_DOUBLE_EQ(p.sizes.resX, facts.size.resX);
  EXPECT_EQ(p.kind, facts.imageType);
  // The two readers number the comments differently: index 3 of the preview is index 1 of the
  // thumbnailer's facts.
  EXPECT_EQ(p.comments[3], facts.comments[1]);  // the design text
  const unsigned int edge = facts.picture->edge;
  // A picture larger than the preview would be scaled down, and then no pixel by pixel comparison
  // could hold.
  ASSERT_LE(edge, static_cast<unsigned int>(kPreviewEdge));
  ASSERT_EQ(p.picture.size(), QSize(int(edge), int(edge)));
  // Samples every seventh row and every fifth column. The mask drops the alpha byte that
  // QImage::pixel() returns, as the thumbnailer's pixels are compared by their colour alone. They
  // lie row by row, edge pixels to a row.
  for (unsigned int y = 0; y < edge; y += 7)
    for (unsigned int x = 0; x < edge; x += 5)
      ASSERT_EQ(p.picture.pixel(int(x), int(y)) & 0xFFFFFFu, facts.picture->pixels[std::size_t{y} * edge + x])
          << x << "," << y;
  // A requirement the design fails: the message and no picture, OK held back.
  const FilePreview refused = previewOfDesign(path, {false, 9, 0}, counting());
  EXPECT_FALSE(refused.usable);
  EXPECT_EQ(refused.message, text::TooFewScreens);
  EXPECT_TRUE(refused.picture.isNull());
  PreviewPages pages;
  pages.show(refused);
  EXPECT_EQ(pages.currentWidget(), pages.preview());
  // The message is found through the label's object name, "1055", so renaming that label breaks
  // this test and the one below.
  EXPECT_EQ(pages.preview()->findChild<QLabel*>(QStringLiteral("1055"))->text(), text::of(text::TooFewScreens));
}

TEST_F(PreviewTest, OkIsHeldBackForADesignThatFailsAndGivenBackForOneThatPasses) {
  savedDesign(QStringLiteral("big.ziz"), 60, 40);    // 2400 pixels
  savedDesign(QStringLiteral("small.ziz"), 20, 10);  // 200 pixels
  FileDialogSetup setup;
  setup.withOverview = true;
  setup.initialFolder = dir.path();
  CVeyraFileDialog d(setup);
  // The limit lies between the two designs: 2400 pixels fail it and 200 pass.
  d.setRequirements({false, 0, 1000});
  d.setDesignMaker(counting());
  d.show();
  typeName(d, QStringLiteral("big.ziz"));
  d.pollSelection();
  EXPECT_FALSE(d.okButton()->isEnabled());
  EXPECT_EQ(d.pages()->preview()->findChild<QLabel*>(QStringLiteral("1055"))->text(), text::of(text::DesignTooLarge));
  // Called directly, since a disabled button would swallow a click; this shows that accept()
  // itself refuses the design and not only the button.
  d.accept();
  EXPECT_TRUE(d.isVisible());  // refused
  typeName(d, QStringLiteral("small.ziz"));
  EXPECT_TRUE(d.okAllowed());  // not looked at yet: held back by nothing of ours
  d.pollSelection();
  EXPECT_TRUE(d.okButton()->isEnabled());
  EXPECT_TRUE(d.pages()->preview()->findChild<QLabel*>(QStringLiteral("1055"))->text().isEmpty());
  // Typed and confirmed at once, before the poll: OK looks itself.
  typeName(d, QStringLiteral("big.ziz"));
  d.accept();
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.okButton()->isEnabled());
  typeName(d, QStringLiteral("small.ziz"));
  d.accept();
  EXPECT_FALSE(d.isVisible());
  // The typed name was relative; the dialog hands back the full path in its initial folder.
  EXPECT_EQ(d.selectedFiles(), QStringList{dir.filePath(QStringLiteral("small.ziz"))});
}

TEST_F(PreviewTest, LargerOverviewsAreScaledIntoThePreview) {
  // 300 x 200 is halved to 150 x 100, which keeps the proportions. With one colour throughout,
  // smoothing cannot change a pixel, so the middle one can be compared exactly.
  std::vector<std::uint32_t> pixels(300 * 200, 0x00336699u);
  const QImage image = previewPicture(pixels.data(), 300, 200);
  EXPECT_EQ(image.size(), QSize(150, 100));
  EXPECT_EQ(image.pixel(75, 50) & 0xFFFFFFu, 0x336699u);
  // Without pixels the result is a null image, whatever size is given.
  EXPECT_TRUE(previewPicture(nullptr, 3, 3).isNull());
}

// Runs a tool of netpbm or libtiff; false when it is missing or fails.
bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  // waitForFinished() also returns false when the program could not be started, so a missing tool,
  // a timeout of 20 seconds, a crash and a nonzero exit code all end the same way. The output is
  // written only on success.
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
  if (out) *out = p.readAllStandardOutput();
  return true;
}

class TiffModules : public TestModules {
 public:
  // Only ".tif", in either case, leads to the import filter. Other extensions also return S_OK but
  // with the id of IUnknown, which is no filter class; the notes.txt check at the end relies on
  // that.
  HRESULT GetImportFilterCLSID(const QString& ext, GUID* id) override {
    *id = ext.toLower() == QStringLiteral(".tif") ? CLSID_ImportFilter : iid_of<IUnknown>();
    return S_OK;
  }
};

TEST_F(PreviewTest, TiffsShowTheSizeAndResolutionTiffinfoReports) {
  const ComPtr<TiffModules> tiffModules = makeComObject<TiffModules>();
  // The module manager and the plugin scan must be in place before the first preview, which finds
  // its filter through them. The ComPtr keeps the manager alive for the whole test.
  DllSetModuleMgr(tiffModules.Get());
  PluginRegistrar::instance().ensureScanned();
  const QString pgm = dir.filePath(QStringLiteral("noise.pgm")), plain = dir.filePath(QStringLiteral("plain.tif")),
                packed = dir.filePath(QStringLiteral("packed.tif"));
  QByteArray noise;
  if (!run(QStringLiteral("pgmnoise"), {QStringLiteral("64"), QStringLiteral("48")}, &noise))
    GTEST_SKIP() << "netpbm is not installed";
  {
    // The inner block closes the file, and so flushes it, before pnmtotiff reads it. The block for
    // plain.tif does the same for tiffcp.
    QFile f(pgm);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(noise);
  }
  QByteArray tiff;
  // 254 and 127 pixels per inch are 10 and 5 per mm, so the 64 x 48 picture measures 6.4 x 9.6 mm.
  // The two resolutions differ so that swapped axes would show.
  ASSERT_TRUE(run(QStringLiteral("pnmtotiff"),
                  {QStringLiteral("-xresolution"), QStringLiteral("254"), QStringLiteral("-yresolution"),
                   QStringLiteral("127"), pgm},
                  &tiff));
  {
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tiff);
  }
  // An LZW copy of the same picture: the compression must not change anything the preview reports.
  ASSERT_TRUE(run(QStringLiteral("tiffcp"), {QStringLiteral("-c"), QStringLiteral("lzw"), plain, packed}));
  for (const QString& path : {plain, packed}) {
    QByteArray info;
    ASSERT_TRUE(run(QStringLiteral("tiffinfo"), {path}, &info));
    const QString text = QString::fromLatin1(info);
    const auto width = QRegularExpression(QStringLiteral("Image Width: (\\d+) Image Length: (\\d+)")).match(text);
    const auto res = QRegularExpression(QStringLiteral("Resolution: ([\\d.]+), ([\\d.]+) pixels/inch")).match(text);
    ASSERT_TRUE(width.hasMatch() && res.hasMatch()) << text.toStdString();
    // tiffinfo prints pixels per inch while the preview counts per mm, hence the 25.4. The sizes
    // below are then pixels divided by pixels per mm.
    const double resX = res.captured(1).toDouble() / 25.4, resY = res.captured(2).toDouble() / 25.4;
    const FilePreview p = previewOfImport(path);
    EXPECT_NEAR(p.sizes.resX, resX, 1e-6) << path.toStdString();
    EXPECT_NEAR(p.sizes.resY, resY, 1e-6) << path.toStdString();
    EXPECT_NEAR(p.sizes.widthMm, width.captured(1).toDouble() / resX, 1e-6);
    EXPECT_NEAR(p.sizes.heightMm, width.captured(2).toDouble() / resY, 1e-6);
    EXPECT_EQ(p.kind, ColorMode_GreyShade);
    EXPECT_TRUE(p.usable);
  }
  // A file whose extension no filter reads: zeros, the unknown kind, OK allowed.
  const FilePreview unknown = previewOfImport(file(QStringLiteral("notes.txt")));
  EXPECT_EQ(unknown.kind, 0);
  EXPECT_EQ(unknown.sizes.widthMm, 0);
  EXPECT_TRUE(unknown.usable);
  EXPECT_EQ(text::kindText(unknown.kind), text::of(text::UnknownKind));
}

}  // namespace
}  // namespace preview_test
}  // namespace veyra::selection::test
