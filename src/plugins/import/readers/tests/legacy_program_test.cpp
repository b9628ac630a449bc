// The real program's background import (`veyra -c`) of the older generations' files with the
// installed plug-ins; this process then opens the designs it wrote and finds the pixels,
// the output and raster data and the remarks of the files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "framework/interfaces/line_data.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "plugins/import/xpf/tests/xpf_bytes.h"
#include "pub_bytes.h"
#include "tessarow_bytes.h"
#include "testsupport/ravelin_bytes.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace legacy_program_test {

namespace {

using namespace veyra::import::test;

// Each test writes an old file into the work folder, runs the program on it as a child process,
// then opens the resulting design in this process and reads it back through the pattern proxy. The
// order is write, import, open, then line or the proxy's getters; proxy holds nothing before open
// has run.
class LegacyProgramImport : public ::testing::Test {
 protected:
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    root = veyra::test::freshDir(QStringLiteral("legacy import"));
    dir = root + QStringLiteral("/work");
    QDir().mkpath(dir);
    env = QProcessEnvironment::systemEnvironment();
    // The child gets no display to connect to, so the import has to work on a machine without a
    // screen.
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(var));
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
      // Settings, data and cache go to folders inside the fresh root, for instance
      // root/xdg_cache_home, so the user's own configuration can neither change the result nor be
      // changed by it.
      const QString d = root + u'/' + QString::fromLatin1(var).toLower();
      QDir().mkpath(d);
      // The XDG base directory rules want the runtime folder open to its owner alone; the same
      // mode is set on the other folders too.
      QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      env.insert(QLatin1String(var), d);
    }
  }
  // The two tests that import twice also call this halfway through, so it must cope with a design
  // that was never opened. The proxy is let go first because it was given the design that is
  // closed next.
  void TearDown() override {
    proxy = nullptr;
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
  }
  // Returns the full path. The QFile is closed when it goes out of scope, so the bytes are on disk
  // before the program is started on them.
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(dir + u'/' + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  // Runs the import; the exit code and what the program wrote on stderr.
  std::pair<int, QString> import(const QString& file) {
    QProcess p;
    p.setProcessEnvironment(env);
    // A bare file name is looked up in the work folder, which the Tessarow test relies on.
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(VEYRA_BINARY), {QStringLiteral("-c"), file});
    // Two minutes is the limit. A program that hangs is killed and waited for, so that the
    // QProcess is not destroyed while its child still runs.
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return {-1, QStringLiteral("did not end")};
    }
    // A crash is reported as -1, like a failed start or a timeout, so it can't be mistaken for the
    // exit code 1 that the refusal tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
  }
  // Must return void because the ASSERT macros leave the function with a plain return. The name is
  // relative to the work folder, where the import puts the design, and access is for reading.
  void open(const QString& name) {
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->SetName(dir + u'/' + name), S_OK);
    ASSERT_EQ(design->OpenFile(PatternAccess_Read), S_OK) << veyra::test::errorText(design.Get()).toStdString();
    proxy = makeComObject<veyra::import::CPatternProxy>();
    ASSERT_EQ(proxy->SetData(design.Get()), S_OK);
  }
  // Reads line x of screen 1 and copies its pixels out before the line is discarded, so the caller
  // holds nothing of the proxy's. If no line data comes back, the failure is recorded and the
  // result is height zeros.
  std::vector<unsigned> line(int x, unsigned height) {
    ComPtr<ILineData> l;
    EXPECT_EQ(proxy->ReadLines(x, 1, 1, l.ReleaseAndGetAddressOf()), S_OK)
        << veyra::test::errorText(proxy.Get()).toStdString();
    std::vector<unsigned> out(height);
    for (unsigned i = 0; l && i < height; ++i) l->GetPixel(i, &out[i]);
    if (l) proxy->DiscardLines(x, 1);
    return out;
  }

  QString root, dir;
  // Given to the child alone; this process keeps its own environment.
  QProcessEnvironment env;
  ComPtr<IPattern> design;
  ComPtr<IPatternProxy> proxy;
};

TEST_F(LegacyProgramImport, AGreyDocumentAndAnArchiveBecomeDesigns) {
  RasterSpec r;
  r.mode = 4;
  r.level = -1;
  r.angle = 30;
  // A straight curve of 101 points in whole numbers: point 0 is 0, point 50 is 127 and point 100
  // is 255.
  for (int i = 0; i <= 100; ++i) r.graph[std::size_t(i)] = std::uint16_t(i * 255 / 100);
  SepSpec flat;
  flat.flat = 1;
  flat.flatDevice.width = 700;
  flat.flatDevice.mode = 3;
  flat.resY = 8;
  DocSpec grt;
  grt.width = 5;
  grt.height = 4;
  grt.flags = 4;  // a separation header
  grt.rasterIndicator = 2;
  grt.raster = rasterBytes(r);
  grt.sepHeader = sepHeaderBytes(flat);
  // In these files '#' parts the lines of the remark and '$' ends it, so the design must hold two
  // lines and neither sign.
  grt.remarks = "first#second$";
  // One byte per pixel, line after line: pixel y of line x is byte x * 4 + y, and the values run
  // from 0 to 190 in steps of 10.
  for (int i = 0; i < 20; ++i) grt.lines.append(char(i * 10));
  const auto [code, err] = import(write(QStringLiteral("doc.grt"), ravelinDocument(grt)));
  ASSERT_EQ(code, 0) << err.toStdString();
  // The design is named after the whole source name with its dot turned into an underscore, so
  // doc.grt gives doc_grt.ziz.
  open(QStringLiteral("doc_grt.ziz"));
  for (int x = 0; x < 5; ++x) {
    const std::vector<unsigned> l = line(x, 4);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(l[std::size_t(y)], 255u - unsigned((x * 4 + y) * 10)) << x << "," << y;
  }
  QString remarks;
  proxy->GetRemarks(&remarks);
  EXPECT_EQ(remarks.remove(u'\r'), QStringLiteral("first\nsecond"));  // the design keeps CR LF
  _ETypeOfOutputDevice device{};
  proxy->GetTypeOfDevice(1, &device);
  // From here on the header's values are looked for in the design: flat 1 becomes this device
  // type, output mode 3 the inverse spiral and raster mode 4 the circle, while width 700 and angle
  // 30 stay as they are.
  EXPECT_EQ(device, TypeOfOutputDevice_NoneEndless);
  double v = 0;
  proxy->GetOutputWidth(1, &v);
  EXPECT_DOUBLE_EQ(v, 700);
  _EOutputMode mode{};
  proxy->GetOutputMode(1, &mode);
  EXPECT_EQ(mode, OutputMode_SpiralInvers);
  proxy->GetRasterAngle(1, &v);
  EXPECT_DOUBLE_EQ(v, 30);
  _ERasterMode raster{};
  proxy->GetRasterMode(1, &raster);
  EXPECT_EQ(raster, RasterMode_Circle);
  TearDown();
  // Cleared so that the fixture's own TearDown does not close and destroy the first design again
  // if the test stops before the next open.
  design = nullptr;

  ArchiveSpec arv;
  arv.width = 4;
  arv.height = 300;
  arv.kind = 2;
  arv.remarks = "archived$";
  // Each line is a counted run, 0xFE with the value x + 1 and the count 100, then 0xFA with the
  // value 0x30, which fills the 200 pixels that are left of 300.
  for (int x = 0; x < 4; ++x)
    arv.lines.push_back(QByteArray("\xFE").append(char(x + 1)).append(char(100)).append("\xFA\x30"));
  const auto [archived, why] = import(write(QStringLiteral("old.arv"), ravelinArchive(arv)));
  ASSERT_EQ(archived, 0) << why.toStdString();
  open(QStringLiteral("old_arv.ziz"));
  for (int x = 0; x < 4; ++x) {
    const std::vector<unsigned> l = line(x, 300);
    // Stored values start at 1 and are spread over 238 steps, then inverted, in whole numbers. For
    // x = 3 the value 4 gives 255 - 3 * 255 / 238 = 252; 0x30 gives 255 - 47 * 255 / 238 = 205.
    const unsigned stored = 255 - unsigned(x) * 255 / 238, rest = 255 - (0x30 - 1) * 255 / 238;
    EXPECT_EQ(l[299], stored) << x;  // the first stored pixels are the line's last
    // Pixels 200 and 199 lie on either side of the border between the two runs, so a count that is
    // off by one shows here.
    EXPECT_EQ(l[200], stored) << x;
    EXPECT_EQ(l[199], rest) << x;
    EXPECT_EQ(l[0], rest) << x;
  }
  proxy->GetRemarks(&remarks);
  EXPECT_EQ(remarks, QStringLiteral("archived"));
}

TEST_F(LegacyProgramImport, AnXpfFoundByItsSuffixAndAPubFileBecomeDesigns) {
  // The ".xpf" filter is a library of its own, found through the module manager's filter lists.
  XpfSpec xpf{.little = false, .width = 3, .height = 5, .drop = 2, .kind = 256};
  std::vector<std::vector<std::uint8_t>> columns(3);
  // Each pixel has a value of its own, from 0 to 104, so swapped lines or pixels can't go
  // unnoticed. Unlike the grey document above, these values must arrive without being inverted.
  for (unsigned x = 0; x < 3; ++x)
    for (unsigned y = 0; y < 5; ++y) columns[x].push_back(std::uint8_t(x * 50 + y));
  const auto [code, err] = import(write(QStringLiteral("sep.xpf"), xpfOf(xpf, columns)));
  ASSERT_EQ(code, 0) << err.toStdString();
  open(QStringLiteral("sep_xpf.ziz"));
  for (unsigned x = 0; x < 3; ++x)
    EXPECT_EQ(line(int(x), 5), std::vector<unsigned>(columns[x].begin(), columns[x].end()));
  unsigned int w = 0, h = 0;
  double drop = 0, resX = 0, resY = 0;
  _EDropKind kind{};
  ASSERT_EQ(proxy->GetAllPixel(&w, &h, &drop, &kind, &resX, &resY), S_OK);
  EXPECT_EQ(w, 3u);
  EXPECT_EQ(h, 5u);
  EXPECT_DOUBLE_EQ(resX, 10.0);
  EXPECT_DOUBLE_EQ(resY, 10.0);
  TearDown();
  design = nullptr;

  PubSpec pub{.width = 4, .height = 9, .kind = 3};
  for (int x = 0; x < 4; ++x) pub.lines.append(char(0x80 >> x)).append(char(x % 2 ? 0x80 : 0));
  const auto [pubCode, why] = import(write(QStringLiteral("bits.pub"), pubFile(pub)));
  ASSERT_EQ(pubCode, 0) << why.toStdString();
  open(QStringLiteral("bits_pub.ziz"));
  for (int x = 0; x < 4; ++x) {
    std::vector<unsigned> expected(9, 0);
    expected[std::size_t(x)] = 255;
    if (x % 2) expected[8] = 255;
    EXPECT_EQ(line(x, 9), expected) << x;
  }
}

TEST_F(LegacyProgramImport, ATessarowSeparationsDesignBecomesADesign) {
  // The three entries in shades are what must come out as three screens below.
  TessarowSpec s{.width = 3, .height = 4, .shades = {2, 2, 2}};
  // The first three pixels of each line are the values 0, 1 and 2; the fourth is the line's
  // number, so the lines differ from one another.
  for (unsigned x = 0; x < 3; ++x) s.lines.push_back({0, 1, 2, std::uint8_t(x)});
  s.remarks = QStringLiteral("from Tessarow");
  const ComPtr<IPattern> source = writeTessarow(dir + QStringLiteral("/sep.d08"), s);
  // Destroyed before the import starts, so this process is done with the design by the time the
  // program opens the file.
  source->Destroy();
  const auto [code, err] = import(QStringLiteral("sep.d08"));
  ASSERT_EQ(code, 0) << err.toStdString();
  open(QStringLiteral("sep_d08.ziz"));
  unsigned short screens = 0;
  proxy->GetNrOfScreens(&screens);
  EXPECT_EQ(screens, 3);
  // Value 1 is screen 1's ink, value 2 screen 2's.
  for (int x = 0; x < 3; ++x) {
    ComPtr<ILineData> one, two;
    ASSERT_EQ(proxy->ReadLines(x, 1, 1, one.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(proxy->ReadLines(x, 1, 2, two.ReleaseAndGetAddressOf()), S_OK);
    std::vector<unsigned> a(4), b(4);
    for (unsigned i = 0; i < 4; ++i) {
      one->GetPixel(i, &a[i]);
      two->GetPixel(i, &b[i]);
    }
    // The call names no screen, so it comes once, after the pixels of both screens have been
    // copied out.
    proxy->DiscardLines(x, 1);
    EXPECT_EQ(a, (std::vector<unsigned>{0, 255, 0, x == 1 ? 255u : 0u})) << x;
    EXPECT_EQ(b, (std::vector<unsigned>{0, 0, 255, x == 2 ? 255u : 0u})) << x;
  }
  QString remarks;
  proxy->GetRemarks(&remarks);
  EXPECT_EQ(remarks, QStringLiteral("from Tessarow"));
}

// A cut or lying Tessarow design is refused with the record, where it lies and what it claims
// against the file's size; an empty one says it is empty.
TEST_F(LegacyProgramImport, TessarowRefusalsNameTheRecordItsOffsetAndTheFileSize) {
  const ComPtr<IPattern> source = writeTessarow(dir + QStringLiteral("/whole.d08"), {.width = 3, .height = 4});
  QFile whole(dir + QStringLiteral("/whole.d08"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  // The raw data record 600/0 comes first; its 32-bit length follows main id, sub id and version.
  const qsizetype raw = bytes.indexOf(QByteArray("\x58\x02\x00\x00", 4));
  // Guards the edits below: indexOf gives -1 when the record is not found, and the offset is also
  // used in the expected messages.
  ASSERT_GT(raw, 0);
  QByteArray lying = bytes;
  // Main id, sub id and version take two bytes each, so the length starts 6 bytes into the record.
  // Lowest byte first, the new bytes are 0x7FFFFFF0, the 2147483632 that the message must quote.
  lying.replace(raw + 6, 4, QByteArray("\xf0\xff\xff\x7f", 4));
  QByteArray noRaw = bytes;
  // The low byte goes from 0x58 to 0x59, which turns id 600 into 601; the length and the data stay
  // as they were.
  noRaw[raw] = 'Y';  // another record's id where the raw data was
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList causes;
  };
  const QString size = QString::number(bytes.size());
  const Case cases[] = {
      {"empty.t32", {}, {QStringLiteral("The file is empty.")}},
      {"cut.d08",
       bytes.left(raw + 20),
       {QStringLiteral("600/0 at offset %1").arg(raw), QStringLiteral("%1 bytes").arg(raw + 20)}},
      {"lying.g08", lying, {QStringLiteral("600/0 at offset %1 claims 2147483632 bytes").arg(raw), size}},
      {"other.d16", noRaw, {QStringLiteral("600/0 is not in the file of %1 bytes").arg(size)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [code, err] = import(write(QLatin1String(c.name), c.bytes));
    // Exactly 1 is a refusal by the program itself; a crash or a timeout would give -1.
    EXPECT_EQ(code, 1) << err.toStdString();
    EXPECT_TRUE(err.contains(dir + u'/' + QLatin1String(c.name))) << err.toStdString();
    for (const QString& cause : c.causes)
      EXPECT_TRUE(err.contains(cause)) << cause.toStdString() << "\n" << err.toStdString();
  }
}

// Every reader's refusal, as a shop's script sees it on stderr: the file's name and what in it
// is wrong, never a bare message; a damaged PNG's libpng warnings go to the log, not to stderr.
// Hand-written files (the PNGs' CRCs hold; pngtopam refuses the same ones).
TEST_F(LegacyProgramImport, EveryReaderNamesTheFileAndWhatIsWrongInIt) {
  // The lengths are passed along with these byte strings because many of them contain zero bytes,
  // at which a plain C string would end.
  const QByteArray png("\x89PNG\r\n\x1a\n", 8);
  const QByteArray ihdr(
      "\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x02\x08\x00\x00\x00\x00\x5a\xc3"
      "\x22\xbf",
      25);
  const QByteArray idat(
      "\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\x10\x50\x30\x70\x60\x08\x48\x28\x68\x00\x00\x08"
      "\x2a\x02\x41\x0c\x86\x2d\x2e",
      30);
  const QByteArray iend("\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 12);
  // A text chunk that declares 2 GB; an IDAT of an invalid deflate block; a width of 0.
  const QByteArray hugeText = (png + ihdr +
                               QByteArray("\x7f\xff\xff\xf0iTXtabc\x00"
                                          "defghijklmnop",
                                          24))
                                  .left(57);
  const QByteArray badPixels =
      png + ihdr + QByteArray("\x00\x00\x00\x07\x49\x44\x41\x54\x78\x9c\xff\xff\xff\xff\xff\xe8\xaa\x74\x3f", 19) +
      iend;
  const QByteArray noWidth = png +
                             QByteArray(
                                 "\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x00\x00\x00\x00\x02\x08\x00\x00"
                                 "\x00\x00\x53\x28\x82\xc5",
                                 25) +
                             idat + iend;
  ArchiveSpec strange;
  strange.kind = 7;
  XpfSpec cut{.little = false, .width = 2, .height = 4, .lines = {{0x0601}, {0x0602}}};
  QByteArray cutXpf = xpfFile(cut);
  cutXpf.append('\0');
  struct Case {
    const char* name;
    QByteArray bytes;
    // A fragment of the message is enough, and its case is ignored when it is compared.
    const char* cause;  // what stderr tells beside the file's name
  };
  const Case cases[] = {
      {"empty.png", {}, "The file is empty."},
      {"empty.grt", {}, "empty"},
      {"huge.png", hugeText, "chunk data is too large"},
      {"pixels.png", badPixels, "invalid block type"},
      {"wide.png", noWidth, "width is zero"},
      {"kind.arv", ravelinArchive(strange), "image kind 7"},
      {"w0.pub", pubFile({.width = 0, .height = 4}), "0 x 4 pixels: the picture has no pixels"},
      {"cut.xpf", cutXpf, "past the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [code, err] = import(write(QLatin1String(c.name), c.bytes));
    EXPECT_EQ(code, 1) << err.toStdString();
    EXPECT_TRUE(err.contains(dir + u'/' + QLatin1String(c.name))) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String(c.cause), Qt::CaseInsensitive)) << err.toStdString();
    EXPECT_FALSE(err.contains(QLatin1String("libpng"))) << err.toStdString();
  }
  // Damaged chunks that libpng only warns of: the picture imports, stderr stays quiet.
  const QByteArray warned =
      png + ihdr +
      QByteArray(
          "\x00\x00\x00\x0d\x74\x45\x58\x74\x43\x6f\x6d\x6d\x65\x6e\x74\x00\x68\x65\x6c\x6c\x6f\xe6\xff\xae\x25"
          "\x00\x00\x00\x04\x67\x41\x4d\x41\x00\x00\xb1\x8f\x0b\xfc\x61\x04",
          41) +
      idat + iend;
  const auto [code, err] = import(write(QStringLiteral("warned.png"), warned));
  EXPECT_EQ(code, 0) << err.toStdString();
  EXPECT_FALSE(err.contains(QLatin1String("libpng"))) << err.toStdString();
}

}  // namespace

}  // namespace legacy_program_test
