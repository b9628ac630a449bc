// A package written directly into the design file: its lines stand in the file as they are
// given back, and the record written at the end points at them.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

#include "document/models/direct_batch.h"

#include "model_fixture.h"

namespace veyra::models::test::direct_write_test {
namespace {

constexpr unsigned kW = 10, kH = 6;

struct Kind {
  _EPixmapType type;
  _EModelType model;
  unsigned base;
};
constexpr Kind kKinds[] = {
    {PixmapType_L08Compressed, ModelType_Screen, 10},
    {PixmapType_L12Expanded, ModelType_Screen, 1000},
    {PixmapType_TrCCompressed, ModelType_Picture, 0x102030},
};

unsigned valueAt(unsigned short m, int x, unsigned y) { return kKinds[m].base + 7u * x + (y < 3 ? 0 : y); }

// Sets every pixel of line x of model m and gives the line back changed.
HRESULT writeLine(IImageModelContainer* c, unsigned short m, int x, unsigned bump = 0) {
  ComPtr<IImageModel> model;
  c->GetImageModel(model.ReleaseAndGetAddressOf(), m);
  ILineData* line = nullptr;
  EXPECT_EQ(model->ReadLines(x, 1, &line), S_OK);
  for (unsigned y = 0; y < kH; ++y) line->SetPixel(y, valueAt(m, x, y) + bump);
  line->Release();
  return model->WriteLines(x, 1);
}

// Three models on a design whose file already holds something before the package.
struct DirectDesign {
  DirectDesign() : d(kW, kH), c(d.container(3)) {  // three cached lines: most lines leave the cache
    unsigned short i = 0;
    for (const Kind& k : kKinds) EXPECT_EQ(c->AddModel(k.type, k.model, 0, &i, 0), S_OK);
    EXPECT_EQ(c->SetWriteDirectlyIntoFile(1), S_OK);
    d.pattern->design->SaveValue(0x12345678u);
    start = d.pattern->design->GetPosition();
  }
  void reopen(UINT mode) {
    d.pattern->design->Close();
    d.pattern->design->Open(path, FileService_File64, mode);
  }
  CFinalDestroyPtr<IImageModelContainer> reload() {
    d.openDesignFile(path);
    auto r = d.container(kW, LoadModelMode_Min);
    r->SetNrOfModels(3);
    EXPECT_EQ(tagOf(r.get())->LoadTagObjFrom_COM(d.pattern->design.get(), start), S_OK);
    return r;
  }
  Design d;
  CFinalDestroyPtr<IImageModelContainer> c;
  QString path = d.dir + QStringLiteral("/d.ziz");
  std::uint64_t start = 0;
};

TEST(WriteDirectly, LinesStandInTheDesignFileAsTheyAreWrittenAndReadBackExactly) {
  DirectDesign s;
  ASSERT_EQ(s.c->StartProcessingPackage(), S_OK);
  for (unsigned short m = 0; m < 3; ++m)
    for (int x = 0; x < static_cast<int>(kW); ++x) ASSERT_EQ(writeLine(s.c.get(), m, x), S_OK);
  // A line read back from the file moves the archiver; the next line still goes to the end.
  EXPECT_EQ(pixel(s.c.get(), 0, 0, 4), valueAt(0, 0, 4));
  // A line written again stands once in the file, written over its first copy.
  ASSERT_EQ(writeLine(s.c.get(), 1, 4, 1), S_OK);
  ASSERT_EQ(s.c->EndProcessingPackage(), S_OK);
  EXPECT_EQ(s.d.pattern->tmp.GetLength(), 0u);  // no line went to the temporary file
  const std::uint64_t end = s.d.pattern->design->GetPosition();
  s.d.pattern->design->Close();

  const QByteArray b = fileBytes(s.path);
  ASSERT_EQ(static_cast<std::uint64_t>(b.size()), end);
  const char* head = b.constData() + s.start;
  EXPECT_EQ(qFromLittleEndian<std::uint64_t>(head + 6), end - s.start - 14);
  const auto D = qFromLittleEndian<std::uint64_t>(head + 14);
  EXPECT_EQ(D + 46 + 18 * 3 + 12 * kW * 3 + 3 + 3, end);
  EXPECT_EQ(qFromLittleEndian<std::uint32_t>(b.constData()), 0x12345678u);

  auto r = s.reload();
  for (unsigned short m = 0; m < 3; ++m)
    for (int x = 0; x < static_cast<int>(kW); ++x)
      for (unsigned y = 0; y < kH; ++y)
        ASSERT_EQ(pixel(r.get(), m, x, static_cast<int>(y)), valueAt(m, x, y) + (m == 1 && x == 4 ? 1 : 0))
            << m << " " << x << " " << y;
}

TEST(WriteDirectly, AFailedWriteIsReportedAndTheLinesStillReachTheFile) {
  DirectDesign s;
  ASSERT_EQ(s.c->StartProcessingPackage(), S_OK);
  for (int x = 0; x < static_cast<int>(kW); ++x) ASSERT_EQ(writeLine(s.c.get(), 0, x), S_OK);
  s.reopen(CFile::modeRead);
  // The lines wait in the batch (the last one changed again from the cache): the write that
  // fails is the one a read of the file asks for, and that read fails instead of reading
  // what is not there.
  constexpr int kLast = static_cast<int>(kW) - 1;
  ASSERT_EQ(writeLine(s.c.get(), 0, kLast, 5), S_OK);
  ComPtr<IImageModel> model;
  s.c->GetImageModel(model.ReleaseAndGetAddressOf(), 0);
  unsigned v = 0;
  EXPECT_NE(model->GetColorFromPosition(2, 1, &v), S_OK);
  EXPECT_NE(lastError(s.c.get()), 0);
  EXPECT_EQ(s.c->EndProcessingPackage(), E_FAIL);
  s.reopen(CFile::modeReadWrite);
  EXPECT_EQ(pixel(s.c.get(), 0, 2, 1), valueAt(0, 2, 1));
  ASSERT_EQ(s.c->EndProcessingPackage(), S_OK);
  // The bracket is closed: ending it again is refused.
  EXPECT_EQ(s.c->EndProcessingPackage(), E_FAIL);

  auto r = s.reload();
  for (int x = 0; x < static_cast<int>(kW); ++x)
    for (unsigned y = 0; y < kH; ++y) {
      ASSERT_EQ(pixel(r.get(), 0, x, static_cast<int>(y)), valueAt(0, x, y) + (x == kLast ? 5 : 0)) << x << " " << y;
      // Lines never written stand in the file in the fill colour.
      ASSERT_EQ(pixel(r.get(), 1, x, static_cast<int>(y)), 0u);
      ASSERT_EQ(pixel(r.get(), 2, x, static_cast<int>(y)), 0u);
    }
}

// A line as large as a run goes into the file at once: a write the file refuses fails that
// line's write, the line stays changed in the cache, and it reaches the file when the package
// ends.
TEST(WriteDirectly, ALineOfARunsSizeTheFileRefusesStaysChangedAndReachesTheFileAtTheEnd) {
  constexpr unsigned kTall = DirectBatch::kBytes / 2;  // two-byte pixels: a run's worth
  Design d(2, kTall);
  auto c = d.container(2);
  unsigned short index = 0;
  ASSERT_EQ(c->AddModel(PixmapType_L12Expanded, ModelType_Screen, 0, &index, 0), S_OK);
  ASSERT_EQ(c->SetWriteDirectlyIntoFile(1), S_OK);
  const std::uint64_t start = d.pattern->design->GetPosition();
  const QString path = d.dir + QStringLiteral("/d.ziz");
  ASSERT_EQ(c->StartProcessingPackage(), S_OK);
  ComPtr<IImageModel> model;
  c->GetImageModel(model.ReleaseAndGetAddressOf(), 0);
  const auto write = [&](int x) {
    ILineData* line = nullptr;
    EXPECT_EQ(model->ReadLines(x, 1, &line), S_OK);
    for (unsigned y = 0; y < kTall; y += 997) line->SetPixel(y, 100u + x + y % 3000);
    line->Release();
    return model->WriteLines(x, 1);
  };
  ASSERT_EQ(write(0), S_OK);
  d.pattern->design->Close();
  d.pattern->design->Open(path, FileService_File64, CFile::modeRead);
  EXPECT_EQ(write(1), E_FAIL);
  EXPECT_NE(lastError(c.get()), 0);
  d.pattern->design->Close();
  d.pattern->design->Open(path, FileService_File64, CFile::modeReadWrite);
  ASSERT_EQ(c->EndProcessingPackage(), S_OK);
  d.pattern->design->Close();

  d.openDesignFile(path);
  auto r = d.container(2, LoadModelMode_Min);
  r->SetNrOfModels(1);
  ASSERT_EQ(tagOf(r.get())->LoadTagObjFrom_COM(d.pattern->design.get(), start), S_OK);
  for (int x = 0; x < 2; ++x)
    for (unsigned y = 0; y < kTall; y += 997) ASSERT_EQ(pixel(r.get(), 0, x, static_cast<int>(y)), 100u + x + y % 3000);
}

// The batch alone: runs reach the file in order at their places, across full runs and runs
// of one large line; a run the file refuses stays for the next flush.
TEST(WriteDirectly, TheBatchWritesEveryRunWhereItBelongsAndKeepsARunTheFileRefused) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("runs.bin"));
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  a.SaveBuffer("head", 4);
  a.Flush();
  constexpr std::size_t K = DirectBatch::kBytes;
  QByteArray expected("head");
  DirectBatch batch;
  std::uint64_t at = 4;
  const auto add = [&](std::size_t n) {
    QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
    for (std::size_t i = 0; i < n; ++i) bytes[static_cast<qsizetype>(i)] = static_cast<char>((at + i) * 131 >> 3);
    batch.add(&a, at, bytes.constData(), n);
    expected += bytes;
    at += n;
  };
  for (const std::size_t n : {std::size_t(1000), K - 1000, std::size_t(1), K - 2, std::size_t(7), K, std::size_t(3),
                              2 * K + 5, std::size_t(20000)})
    add(n);
  EXPECT_TRUE(batch.pending());
  EXPECT_LT(batch.writtenEnd(), at);
  EXPECT_THROW(batch.add(&a, at + 1, "x", 1), CVeyraException);  // not where the lines end

  a.Close();
  a.Open(path, FileService_File64, CFile::modeRead);
  EXPECT_THROW(batch.flush(&a), CVeyraException);
  EXPECT_TRUE(batch.pending());
  a.Close();
  a.Open(path, FileService_File64, CFile::modeReadWrite);
  batch.flush(&a);
  EXPECT_FALSE(batch.pending());
  EXPECT_EQ(batch.writtenEnd(), at);
  a.Close();
  EXPECT_EQ(fileBytes(path), expected);
}

}  // namespace
}  // namespace veyra::models::test::direct_write_test
