// The real program's background import (`veyra -c`) of a PDF page with the installed plug-ins:
// the design it writes holds the page's paths as vector objects when this process opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/screen_tint_curve.h"
#include "framework/interfaces/vector_obj_list.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "platform/plugin_registrar.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace pdf_program_test {

namespace {

// A fresh private home for the program, its folders named as XDG names them.
QProcessEnvironment programEnvironment(const QString& root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(var));
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
    const QString d = root + u'/' + QString::fromLatin1(var).toLower();
    QDir().mkpath(d);
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QLatin1String(var), d);
  }
  return env;
}

// The program's background import of the file in root; its design opened for reading.
ComPtr<IPattern> importedDesign(const QString& root, const QString& file, const QString& design) {
  QProcess p;
  p.setProcessEnvironment(programEnvironment(root));
  p.setWorkingDirectory(root);
  p.start(QStringLiteral(VEYRA_BINARY), {QStringLiteral("-c"), file});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  veyra::PluginRegistrar::instance().scan(QString::fromLocal8Bit(qgetenv("VEYRA_PLUGIN_DIR")));
  ComPtr<IPattern> d;
  EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  if (!d) return d;
  EXPECT_EQ(d->SetName(root + u'/' + design), S_OK);
  const HRESULT opened = d->OpenFile(PatternAccess_Read);
  EXPECT_EQ(opened, S_OK) << veyra::test::errorText(d.Get()).toStdString();
  if (FAILED(opened)) {
    d->Destroy();
    return {};
  }
  return d;
}

// The design at its own pixels through the block renderer, as the view's blend draws it
// (0x00RRGGBB), or as its colorway thumbnail's (RenderUse_Overview).
struct Rendered {
  std::vector<unsigned int> pixels;
  unsigned int w = 0, h = 0;
  unsigned int at(double fx, double fy) const {
    return pixels[std::size_t(fy * h) * w + std::size_t(fx * w)] & 0xFFFFFFu;
  }
};
Rendered render(IPattern* d, _ERenderUse use) {
  Rendered out;
  ComPtr<IRawData> raw;
  EXPECT_EQ(d->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  raw->GetWidthPixel(&out.w);
  raw->GetHeightPixel(&out.h);
  out.pixels.assign(std::size_t(out.w) * out.h, 0);
  _ModelPosition* models = nullptr;
  const unsigned short count = GetArrayForScreensOnInAllPackages(d, &models, 255, DisplayMode_Normal);
  ComPtr<IBlockRenderer> r;
  EXPECT_EQ(createInstance<IBlockRenderer>(CLSID_BlockRenderer, r.ReleaseAndGetAddressOf()), S_OK);
  if (r) {
    EXPECT_EQ(r->SetPattern(d, 0, count, models), S_OK) << veyra::test::errorText(r.Get()).toStdString();
    EXPECT_EQ(r->RenderBlockToBuffer(0, 0, out.pixels.data(), RenderBufferType_RGB, out.w, out.h, out.w, out.h, 1.0,
                                     1.0, use),
              S_OK)
        << veyra::test::errorText(r.Get()).toStdString();
  }
  delete[] models;
  return out;
}

// pdftoppm's pixel of the page at the point given (72 dpi, from the top left), 0x00RRGGBB.
unsigned int peerPixel(const QString& file, int x, int y) {
  QProcess peer;
  peer.start(
      QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"), QString::number(x), QStringLiteral("-y"),
       QString::number(y), QStringLiteral("-W"), QStringLiteral("1"), QStringLiteral("-H"), QStringLiteral("1"), file});
  if (!peer.waitForFinished(30000) || peer.exitCode() != 0) return 0xFF000000u;
  const QByteArray ppm = peer.readAllStandardOutput();
  if (ppm.size() < 3) return 0xFF000000u;
  const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.constData() + ppm.size() - 3);
  return unsigned(rgb[0]) << 16 | unsigned(rgb[1]) << 8 | rgb[2];
}

int largestDifference(unsigned int a, unsigned int b) {
  int most = 0;
  for (int c = 0; c < 24; c += 8) most = std::max(most, std::abs(int((a >> c) & 0xFF) - int((b >> c) & 0xFF)));
  return most;
}

// A 300 x 100 point page of three boxes filled at 40 %: a separation through DeviceCMYK, one
// through Lab by a non-linear function, and a DeviceN spot through DeviceCMYK by a PostScript
// function.
QByteArray tintsPage() {
  const QByteArray content =
      "/CS1 cs 0.4 scn 10 10 80 80 re f\n/CS2 cs 0.4 scn 110 10 80 80 re f\n/CS3 cs 0 0.4 scn 210 10 80 80 re f\n";
  QByteArray pdf =
      "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R /Resources << /ColorSpace << "
      "/CS1 [/Separation /Reflex#20Red /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0.8 0] "
      "/N 1 >>] "
      "/CS2 [/Separation /Lab#20Spot [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>] "
      "<< /FunctionType 2 /Domain [0 1] /C0 [100 0 0] /C1 [35 55 -40] /N 2.5 >>] "
      "/CS3 [/DeviceN [/Cyan /Gold] /DeviceCMYK 5 0 R] >> >> >> endobj\n";
  pdf += "4 0 obj << /Length " + QByteArray::number(content.size()) + " >> stream\n" + content + "endstream endobj\n";
  pdf +=
      "5 0 obj << /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1] /Length 34 >> stream\n"
      "{ dup 0.2 mul exch 0.9 mul 0 }\nendstream endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
  return pdf;
}

// A spot's tint is shown through its alternate, as pdftoppm shows it: 40 % of a red whose
// alternate is CMYK is salmon, not the pink of its full colour spread over paper; so for a Lab
// alternate through a non-linear function and a DeviceN spot. The program writes the design
// and this process opens it (the curves came through the file), and the colorway thumbnail's
// render shows the same. Without its curve a screen is drawn as before, its colour spread.
TEST(PdfProgramImport, SpotTintsShowThroughTheirAlternatesAsThePeersShowThem) {
  veyra::test::prepareDesignProcess();
  const QString root = veyra::test::freshDir(QStringLiteral("pdf tints"));
  {
    QFile f(root + QStringLiteral("/tints.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tintsPage());
  }
  const ComPtr<IPattern> d = importedDesign(root, QStringLiteral("tints.pdf"), QStringLiteral("tints_pdf.ziz"));
  ASSERT_TRUE(d);
  struct Box {
    const char* screen;
    int x;
  } const boxes[] = {{"Reflex Red", 50}, {"Lab Spot", 150}, {"Gold", 250}};
  const Rendered view = render(d.Get(), RenderUse_Normal);
  // The colorway's thumbnail and the one stored in the file (which the thumbnailer shows), 150
  // pixels wide, the design's 50 rows first.
  ComPtr<IOverview> overview;
  ASSERT_EQ(d->GetOverview(overview.ReleaseAndGetAddressOf()), S_OK);
  unsigned int *colorway = nullptr, *stored = nullptr, count = 0;
  ASSERT_EQ(overview->GetColorwayOverview(d.Get(), 0, 150, &colorway), S_OK);
  ASSERT_EQ(overview->GetOverviewTRC(&count, &stored), S_OK);
  const std::vector<unsigned int> colorwayPixels(colorway, colorway + 150 * 150);
  const unsigned int storedEdge = static_cast<unsigned int>(std::lround(std::sqrt(double(count))));
  const std::vector<unsigned int> storedPixels(stored, stored + count);
  CoTaskMemFree(colorway);
  CoTaskMemFree(stored);
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.screen);
    const unsigned int peer = peerPixel(root + QStringLiteral("/tints.pdf"), b.x, 50);
    if (peer == 0xFF000000u) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    const unsigned int ours = view.at(b.x / 300.0, 0.5);
    EXPECT_LE(largestDifference(ours, peer), 3) << std::hex << ours << " against pdftoppm's " << peer;
    const unsigned int inColorway = colorwayPixels[25 * 150 + b.x / 2] & 0xFFFFFFu;
    EXPECT_LE(largestDifference(inColorway, peer), 3) << std::hex << inColorway << " in the colorway's thumbnail";
    const unsigned int inStored =
        storedPixels[std::size_t(storedEdge / 6) * storedEdge + std::size_t(b.x) * storedEdge / 300] & 0xFFFFFFu;
    EXPECT_LE(largestDifference(inStored, peer), 3) << std::hex << inStored << " in the stored thumbnail";
  }

  // The curve taken away: the colour spread over paper, as every screen without one is drawn.
  ComPtr<IScreenInfoHeader> header;
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(d->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IScreenTintCurve> tints;
  ASSERT_EQ(queryInterface(info.Get(), &tints), S_OK);
  short red = -1;
  ASSERT_EQ(header->GetScreenNr(QStringLiteral("Reflex Red"), &red), S_OK);
  unsigned short samples = 0;
  ASSERT_EQ(tints->GetTintCurve(static_cast<unsigned short>(red), 0, nullptr, &samples), S_OK);
  EXPECT_EQ(samples, 17);
  ASSERT_EQ(tints->SetTintCurve(static_cast<unsigned short>(red), 0, nullptr), S_OK);
  float xyz[3] = {}, rgb[3] = {};
  ASSERT_EQ(info->GetXYZColor(static_cast<unsigned short>(red), &xyz[0], &xyz[1], &xyz[2]), S_OK);
  XYZToRGB(xyz, rgb);
  const unsigned int spread = render(d.Get(), RenderUse_Normal).at(50 / 300.0, 0.5);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(int((spread >> (16 - 8 * c)) & 0xFF), 255 - (255 - rgb[c]) * 102 / 255, 2) << "channel " << c;
  EXPECT_GT(largestDifference(spread, view.at(50 / 300.0, 0.5)), 10) << "pink, not salmon";
  d->CloseFile(0);
  d->Destroy();
}

TEST(PdfProgramImport, TheWrittenDesignHoldsThePagesPaths) {
  veyra::test::prepareDesignProcess();
  const QString root = veyra::test::freshDir(QStringLiteral("pdf import"));
  const QProcessEnvironment env = programEnvironment(root);
  ASSERT_TRUE(QFile::copy(QStringLiteral(PDF_FIXTURE_DIR "/plates.pdf"), root + QStringLiteral("/plates.pdf")));
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(root);
  p.start(QStringLiteral(VEYRA_BINARY), {QStringLiteral("-c"), QStringLiteral("plates.pdf")});
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();

  // The vector classes the design's list names, as the program finds them.
  veyra::PluginRegistrar::instance().scan(QString::fromLocal8Bit(qgetenv("VEYRA_PLUGIN_DIR")));
  ComPtr<IPattern> design;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(design->SetName(root + QStringLiteral("/plates_pdf.ziz")), S_OK);
  ASSERT_EQ(design->OpenFile(PatternAccess_Read), S_OK) << veyra::test::errorText(design.Get()).toStdString();
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  unsigned n = 0;
  ASSERT_TRUE(list);
  list->GetNrOfObjects(&n);
  EXPECT_EQ(n, 3u);
  design->CloseFile(0);
  design->Destroy();
}

}  // namespace

}  // namespace pdf_program_test
