// The PDF reader into real designs: a page's paths become vector objects with their colours
// on grey, process and separation screens, cairo's rewriting of the same page gives the same
// design, and files it cannot take are refused with the file's name and the cause.
#include <gtest/gtest.h>

#include <QProcess>
#include <array>
#include <cmath>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/colour_conversion/colour_space.h"

#include "framework/interfaces/vector_obj.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "plugins/import/pdf/pdf_filter.h"
#include "plugins/import/pdf/pdf_page.h"
#include "plugins/import/pdf/tests/pdf_test_pages.h"
#include "plugins/import/readers/tests/reader_harness.h"
#include "testsupport/error_record.h"

namespace pdf_reader_test {

namespace {

using namespace veyra::import;
using namespace veyra::import::test;

const QString kPages = QStringLiteral(PDF_FIXTURE_DIR);

// The count is taken once the design is prepared and before its paths are imported, so a test can
// tell the screens the paths added from those already there.
struct ImportRun : ReaderRun {
  unsigned short screensBefore = 0;
};

// Runs the reader inside this process, one call of import for one file. Results go into the
// caller's ImportRun and not into the fixture, so a test can keep two designs side by side, as the
// cairo comparison does.
class PdfReader : public ReaderTest {
 protected:
  PdfReader() : ReaderTest("pdfreader") {}
  void SetUp() override {
    ReaderTest::SetUp();
    veyra::test::prepareDesignProcess();
    // Comes before the test body, so the plug-ins have been scanned by the time a reader adds
    // objects to a design.
    veyra::PluginRegistrar::instance().scan(QStringLiteral(SHAPEWRIGHT_PLUGIN_DIR));
  }
  // Header, preparation and the page's paths, as the import command runs them.
  HRESULT import(ImportRun& r, const QString& path) {
    r.filter = makeComObject<CImportFilterPDF>();
    runReader(r, path, dir);
    // A file refused at its header ends here, with the preparation unchecked and screensBefore
    // still 0. There may be no design then, so a test that expects a refusal looks at r.design
    // before it counts objects.
    if (FAILED(r.header)) return r.header;
    EXPECT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
    // Has to stand between the preparation and PostImportLines: taken later, the count would
    // already hold the colours' screens and the tests would see no difference.
    r.screensBefore = screens(r.design.Get());
    return r.reader->PostImportLines();
  }
  // Gives 0 for an empty list and also when the list cannot be had, so a test that expects no
  // objects does not tell the two apart; one that expects some fails in both cases.
  static unsigned objects(IPattern* design) {
    ComPtr<IVectorObjList> list;
    unsigned n = 0;
    if (SUCCEEDED(design->GetVectorObjList(list.ReleaseAndGetAddressOf())) && list) list->GetNrOfObjects(&n);
    return n;
  }
  // Every object's rectangle in millimetres, to a hundredth.
  static std::vector<std::array<long, 4>> rects(IPattern* design) {
    ComPtr<IVectorObjList> list;
    EXPECT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
    std::vector<std::array<long, 4>> out;
    for (unsigned i = 0; i < objects(design); ++i) {
      ComPtr<IVectorObj> o;
      EXPECT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
      const auto ll = createInstance<ICoordPair>(CLSID_CoordPair), ur = createInstance<ICoordPair>(CLSID_CoordPair);
      EXPECT_EQ(o->GetObjectRect(ll.Get(), ur.Get()), S_OK);
      double v[4] = {};
      ll->GetXMM(&v[0]);
      ll->GetYMM(&v[1]);
      ur->GetXMM(&v[2]);
      ur->GetYMM(&v[3]);
      // Whole hundredths make the rectangles comparable with ==: 12.344 mm and 12.3441 mm both
      // become 1234, so small differences in how two files write their numbers drop out. The
      // list's order is kept, so comparing two results compares the order of the objects too.
      out.push_back(
          {std::lround(v[0] * 100), std::lround(v[1] * 100), std::lround(v[2] * 100), std::lround(v[3] * 100)});
    }
    return out;
  }
  static unsigned short screens(IPattern* design) {
    unsigned short n = 0;
    proxyOf(design)->GetNrOfScreens(&n);
    return n;
  }
  // The page written again by cairo: compressed streams, its own object layout.
  QString throughCairo(const QString& page) {
    // The prefix and the test's own directory keep the fixture untouched: shapes.pdf becomes
    // cairo_shapes.pdf. A pdftocairo that cannot start and one that fails both give a non-zero
    // result, hence an empty path, on which the caller skips.
    const QString out = dir + QStringLiteral("/cairo_") + QFileInfo(page).fileName();
    if (QProcess::execute(QStringLiteral("pdftocairo"), {QStringLiteral("-pdf"), page, out}) != 0) return {};
    return out;
  }
};

TEST_F(PdfReader, APagesPathsBecomeObjectsOnTheScreensTheirColoursNeed) {
  struct Case {
    const char* file;
    unsigned paths;
    unsigned short screensAdded;
  };
  for (const Case c : {Case{"shapes.pdf", 6, 1}, Case{"plates.pdf", 3, 5}}) {
    SCOPED_TRACE(c.file);
    ImportRun r;
    ASSERT_EQ(import(r, kPages + QLatin1Char('/') + QLatin1String(c.file)), S_OK)
        << veyra::test::errorText(r.filter.Get()).toStdString();
    EXPECT_EQ(r.mode, ColorMode_LayerSep);
    // 200 points are 200 * 25.4 / 72 = 70.56 mm, and at 4 pixels a millimetre 282.2 pixels. The
    // expected 283 is that number rounded up, not to the nearest.
    EXPECT_EQ(r.width, 283u) << "200 points at 4 pixels a millimetre";
    EXPECT_EQ(r.height, 283u);
    EXPECT_EQ(objects(r.design.Get()), c.paths);
    EXPECT_EQ(screens(r.design.Get()), r.screensBefore + c.screensAdded) << "the colours' screens";
  }
}

TEST_F(PdfReader, CairosRewritingOfAPageGivesTheSameDesign) {
  for (const char* file : {"shapes.pdf", "plates.pdf"}) {
    SCOPED_TRACE(file);
    const QString original = kPages + QLatin1Char('/') + QLatin1String(file);
    const QString cairo = throughCairo(original);
    if (cairo.isEmpty()) GTEST_SKIP() << "pdftocairo is missing";
    ImportRun a, b;
    ASSERT_EQ(import(a, original), S_OK) << veyra::test::errorText(a.filter.Get()).toStdString();
    ASSERT_EQ(import(b, cairo), S_OK) << veyra::test::errorText(b.filter.Get()).toStdString();
    // Only the geometry can be compared with the original's. The screens cannot: the original adds
    // 1 or 5, while the rewritten page must add none.
    EXPECT_EQ(rects(b.design.Get()), rects(a.design.Get())) << "cairo writes the page upside down under a matrix";
    EXPECT_EQ(screens(b.design.Get()), b.screensBefore) << "cairo writes RGB: the colours go to the picture";
  }
}

// A picture alone on its page, from the fuzz seeds: an /Indexed colour space whose lookup holds
// 2 of its 256 colours, and a picture of /Width 0.
QByteArray seed(const char* name) {
  // A seed that cannot be opened gives empty bytes. The refusal test still notices, because an
  // empty file is refused with another cause than the damaged picture it asks for.
  QFile f(QStringLiteral(PDF_PAGE_CORPUS_DIR "/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(PdfReader, FilesWithoutAPagesPathsAreRefusedNamingTheFileAndTheCause) {
  // Its only text is invisible (render mode 3), as a scan's recognised words are.
  const QByteArray invisibleText =
      "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 "
      "R >> >> >> endobj\n"
      "4 0 obj << /Length 38 >> stream\nBT 3 Tr /F1 12 Tf 10 10 Td (Veyra) Tj ET\nendstream endobj\n"
      "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* cause;
  };
  // Each cause is a fragment searched for in the whole error text, so the words around it may
  // change. The open bracket before the 1 ties the count to its place in the message.
  for (const Case& c :
       {Case{"empty.pdf", {}, "Document stream is empty"}, Case{"words.pdf", "no PDF at all\n", "damaged"},
        Case{"text.pdf", invisibleText, "its pages hold no vector path"},
        // Pictures poppler refuses to draw: named damaged and counted, never blamed on memory.
        // One of each counted in the singular.
        Case{"indexed.pdf", seed("picture-indexed-short-lookup.pdf"), "no sound picture (1 picture damaged"},
        Case{"width0.pdf", seed("picture-width-0.pdf"), "no sound picture (1 picture damaged"}}) {
    SCOPED_TRACE(c.name);
    ImportRun r;
    const QString path = write(QLatin1String(c.name), c.bytes);
    EXPECT_EQ(import(r, path), E_FAIL);
    const QString error = veyra::test::errorText(r.filter.Get());
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.cause))) << error.toStdString();
    // A refusal may come before or after the design is made. Where there is one, it must not be
    // left with part of the page in it.
    if (r.design) {
      EXPECT_EQ(objects(r.design.Get()), 0u);
    }
  }
}

using veyra::import::pdf::test::onePage;

TEST_F(PdfReader, HostileFilesLoadWhatIsSoundOrAreRefusedNamingTheFile) {
  QFile plates(kPages + QStringLiteral("/plates.pdf"));
  ASSERT_TRUE(plates.open(QIODevice::ReadOnly));
  const QByteArray sound = plates.readAll();
  QByteArray lying = sound;  // every offset of the cross-reference table seven bytes off
  // 0000000009 becomes 0000000016. Padding back to ten digits keeps the table's length, so the
  // objects stay where they were and just the numbers are wrong. No new value equals a later entry
  // of the list, so none is shifted twice.
  for (const char* offset : {"0000000009", "0000000058", "0000000115", "0000000343"})
    lying.replace(offset, QByteArray::number(QByteArray(offset).toLongLong() + 7).rightJustified(10, '0'));
  QByteArray deepClips, nestedClips;
  // 20000 saved graphics states, each clipped to the whole page, then one square and as many
  // restores. The clips cut nothing away, so the square must arrive as one object however deep the
  // nesting.
  for (int i = 0; i < 20000; ++i) deepClips += "q 0 0 200 200 re W n\n";
  deepClips += "0 g 20 20 50 50 re f\n" + QByteArray("Q\n").repeated(20000);
  // Here every clip differs and none is restored. Level i spans i to i + 150 across and i / 2 to i
  // / 2 + 150 upwards, so all 90 together leave 89 to 150 by 44 to 150. That is not empty, so the
  // fill over the page still counts as one object.
  for (int i = 0; i < 90; ++i)
    nestedClips += "q " + QByteArray::number(i) + " " + QByteArray::number(i / 2) + " 150 150 re W n\n";
  nestedClips += "0 g 0 0 200 200 re f\n";
  const QByteArray hugePicture = "/XObject << /Im1 5 0 R >>";
  // The dictionary promises 100000 * 100000 * 3 bytes, 30 thousand million, and the stream holds
  // three. The page that draws it also fills a small square, which must be imported in spite of
  // the picture.
  const QByteArray hugeImage =
      "<< /Type /XObject /Subtype /Image /Width 100000 /Height 100000 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /Length 3 >> stream\nabc\nendstream";
  struct Case {
    const char* name;
    QByteArray bytes;
    unsigned objects;  // 0: refused
  };
  // The last two cases patch the text that onePage writes. If its MediaBox or Kids entry is spelt
  // differently there, replace finds nothing and the case tests an ordinary page. By the scale of
  // 283 pixels to 200 points, the patched box would be about 1.4 thousand million pixels wide.
  for (const Case& c : {
           Case{"truncated.pdf", sound.left(sound.indexOf("110 110")), 0},
           Case{"lying-xref.pdf", lying, 3},
           Case{"deep-clips.pdf", onePage(deepClips), 1},
           Case{"nested-clips.pdf", onePage(nestedClips), 1},
           Case{"huge-picture.pdf",
                onePage("q 1000 0 0 1000 0 0 cm /Im1 Do Q 0 g 10 10 20 20 re f", hugePicture, {hugeImage}), 1},
           Case{"huge-page.pdf", onePage("0 g 0 0 10 10 re f").replace("[0 0 200 200]", "[0 0 1000000000 200]"), 0},
           Case{"no-pages.pdf", onePage("").replace("/Kids [3 0 R] /Count 1", "/Kids [] /Count 0"), 0},
       }) {
    SCOPED_TRACE(c.name);
    ImportRun r;
    const QString path = write(QLatin1String(c.name), c.bytes);
    const HRESULT hr = import(r, path);
    if (c.objects == 0) {
      EXPECT_EQ(hr, E_FAIL);
      const QString error = veyra::test::errorText(r.filter.Get());
      EXPECT_TRUE(error.contains(path)) << error.toStdString();
    } else {
      // Must be an ASSERT: after a failed import there may be no design for the count below.
      ASSERT_EQ(hr, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
      EXPECT_EQ(objects(r.design.Get()), c.objects);
    }
  }
}

TEST_F(PdfReader, ColoursArriveInTheSpacesTheDesignMaps) {
  std::vector<veyra::import::pdf::PdfPaintedPath> paths;
  veyra::import::pdf::PdfDocument doc(kPages + QStringLiteral("/plates.pdf"));
  // The callback gets a reference, so the paths are copied out to be examined after the painting.
  // Their indexes below are the order in which the page paints them.
  doc.paint([&](veyra::import::pdf::PdfPaintedPath& p) { paths.push_back(p); });
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0].fill.space, PDFColorSpace_DeviceCMYK);
  EXPECT_FLOAT_EQ(paths[0].fill.values[3], 0.4f);
  EXPECT_EQ(paths[1].fill.space, PDFColorSpace_Separation);
  EXPECT_EQ(paths[1].fill.separation, QStringLiteral("Spot"));
  EXPECT_NEAR(paths[1].fill.values[0], 0.5f, 1e-4);
  EXPECT_EQ(paths[2].ops, VectorPDFPathOp_Stroke);
  // The page's pen is 4 points wide and the path carries it in millimetres: 4 * 25.4 / 72 = 1.411.
  EXPECT_NEAR(paths[2].pen.state.m_dbStrokeWidth, 4 * 25.4 / 72, 1e-9);
}

// A page filled in /DeviceN [/Cyan /Gold], whose tint transform makes Gold 0.2 magenta and 0.9
// yellow; `tints` as the scn operands.
QByteArray deviceNPage(const char* tints) {
  // The 5 0 R of the colour space is the function given as the first extra object, since onePage
  // numbers those from 5. For the operands 0.3 0.6 the function leaves 0.3 on the stack, turns 0.6
  // into 0.12 and 0.54 and adds 0, which is cyan 0.3, magenta 0.12, yellow 0.54, black 0.
  return onePage(QByteArray("/CS1 cs ") + tints + " scn 10 10 80 80 re f",
                 "/ColorSpace << /CS1 [/DeviceN [/Cyan /Gold] /DeviceCMYK 5 0 R] >>",
                 {"<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1] /Length 34 >> stream\n"
                  "{ dup 0.2 mul exch 0.9 mul 0 }\nendstream"});
}

// Each colourant of a DeviceN is an ink of its own, as a separation's is: Cyan on the process
// screen, Gold a screen named so, in the colour pdftoppm shows Gold alone in.
TEST_F(PdfReader, ADeviceNColourantIsAnInkOfItsOwn) {
  const QString page = write(QStringLiteral("devicen.pdf"), deviceNPage("0.3 0.6"));
  std::vector<veyra::import::pdf::PdfPaintedPath> paths;
  veyra::import::pdf::PdfDocument(page).paint([&](veyra::import::pdf::PdfPaintedPath& p) { paths.push_back(p); });
  ASSERT_EQ(paths.size(), 1u);
  const veyra::import::pdf::PdfColour& fill = paths[0].fill;
  EXPECT_EQ(fill.space, PDFColorSpace_DeviceCMYK);
  EXPECT_NEAR(fill.values[0], 0.3f, 1e-4);
  // Were the tint transform applied to the fill, magenta 0.12 and yellow 0.54 would stand here.
  // Gold must stay out of the process values and be carried as a spot with its own tint.
  EXPECT_EQ(fill.values[1] + fill.values[2] + fill.values[3], 0.0f) << "the process colourants not named";
  ASSERT_EQ(fill.spots.size(), 1u);
  EXPECT_EQ(fill.spots[0].name, QStringLiteral("Gold"));
  EXPECT_NEAR(fill.spots[0].value, 0.6f, 1e-4);

  // Gold alone at full tint, as pdftoppm draws it, against the spot's colour.
  const QString alone = write(QStringLiteral("gold.pdf"), deviceNPage("0 1"));
  QProcess peer;
  // At 18 dpi a pixel is 4 points wide. Pixel 5, 45 covers 20 to 24 points from the left and 180
  // to 184 from the top, so 16 to 20 from the bottom, inside the box that runs from 10 to 90.
  peer.start(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("18"), QStringLiteral("-x"), QStringLiteral("5"),
              QStringLiteral("-y"), QStringLiteral("45"), QStringLiteral("-W"), QStringLiteral("1"),
              QStringLiteral("-H"), QStringLiteral("1"), alone});
  if (!peer.waitForFinished(30000) || peer.exitCode() != 0) GTEST_SKIP() << "pdftoppm is missing";
  const QByteArray ppm = peer.readAllStandardOutput();
  ASSERT_GE(ppm.size(), 3);
  // The output is a picture of one pixel, so its last three bytes are red, green and blue, and the
  // header before them need not be parsed.
  const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.constData() + ppm.size() - 3);
  float ours[3] = {};
  XYZToRGB(fill.spots[0].xyz, ours);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ours[i], rgb[i], 3) << "channel " << i;

  ImportRun r;
  ASSERT_EQ(import(r, page), S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
  EXPECT_EQ(objects(r.design.Get()), 2u) << "the path on the process screen, and again on Gold's";
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(r.design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  QStringList names;
  for (unsigned short s = 0; s < screens(r.design.Get()); ++s) {
    QString name;
    info->GetName(s, &name);
    names << name;
  }
  EXPECT_TRUE(names.contains(QStringLiteral("Gold"))) << names.join(u',').toStdString();
}

TEST_F(PdfReader, APageEndsAtTheMostPathsADesignTakes) {
  veyra::import::pdf::PdfDocument doc(kPages + QStringLiteral("/plates.pdf"));
  int handed = 0;
  // The page has three paths, so a limit of 2 leaves one over, while the limit of 3 below is met
  // exactly and must report nothing. The second call also needs paint to start again from the
  // first path of the same document.
  const veyra::import::pdf::PdfSkipped skipped = doc.paint([&](veyra::import::pdf::PdfPaintedPath&) { ++handed; }, 2);
  EXPECT_EQ(handed, 2);
  EXPECT_EQ(skipped.overLimit, 1u) << "the path beyond ends the page, and is told";
  handed = 0;
  EXPECT_EQ(doc.paint([&](veyra::import::pdf::PdfPaintedPath&) { ++handed; }, 3).overLimit, 0u);
  EXPECT_EQ(handed, 3);
}

}  // namespace

}  // namespace pdf_reader_test
