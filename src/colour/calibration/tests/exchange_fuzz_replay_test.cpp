// The exchange readers over exports of this database, deterministic mutations of them and
// each cut at 64 places: imported or refused with the database as it was, never a crash.
#include <QFile>
#include <QtEndian>

#include "colour/calibration/fuzz/exchange_file_driver.h"
#include "testsupport/flexo_fixture.h"
#include "testsupport/fuzz_replay.h"

using namespace veyra::calibration::test;

namespace {

// A file that does not open fails the test but does not end it; the result is then an empty array.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

// The unmodified seeds must be accepted, so that the mutations start from input the reader knows.
// For mutations and cuts the result is dropped, since either outcome is allowed there.
void replay(const QList<QByteArray>& seeds, const std::function<bool(const QByteArray&)>& read) {
  for (const QByteArray& seed : seeds) EXPECT_TRUE(read(seed)) << seed.left(60).toStdString();
  veyra::test::replayCorpus(seeds, 1000, [&](const QByteArray& b) { read(b); });
  // The step is a 64th of the seed: 6400 bytes are cut at 1, 101 and so on up to 6301. Below 64
  // bytes the division gives 0, and the minimum of 1 keeps the loop moving.
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 1; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 64)) read(seed.left(cut));
}

TEST_F(FlexoTest, DamagedFlexoFilesAreRefusedWithNothingStored) {
  const int m = material(QStringLiteral("Plate & <1>"), 1.7);
  curve(m, 10, 640, 50, {0, 100, 200, 300});
  curve(m, 20, 700, 60, {0, 50});
  const QString dir = veyra::test::freshDir(QStringLiteral("flexo_fuzz"));
  ASSERT_EQ(store->ExportFlexoXML({QStringLiteral("Plate & <1>")}, 1, dir + QStringLiteral("/seed.xml")), S_OK);
  QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(FLEXO_CORPUS_DIR));
  seeds << bytesOf(dir + QStringLiteral("/seed.xml"));
  replay(seeds, [&](const QByteArray& b) {
    return veyra::calibration::ReadFlexoFile(calibrator.Get(), dir, reinterpret_cast<const std::uint8_t*>(b.data()),
                                             static_cast<std::size_t>(b.size()));
  });
  // Counted once after the whole replay, so accepted and refused inputs are judged together.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM material_list")), QStringLiteral("2"));
}

TEST_F(CalibratorTest, DamagedCalibrationExchangesAreRefusedWithNothingStored) {
  ASSERT_EQ(save(calibrator.Get(), Calibration()), S_OK);
  const QString dir = veyra::test::freshDir(QStringLiteral("exchange_fuzz"));
  ASSERT_EQ(calibrator->ExportCalibrations(QString(), QString(), dir + QStringLiteral("/seed.xml")), S_OK)
      << newestError(calibrator.Get());
  const QByteArray xml = bytesOf(dir + QStringLiteral("/seed.xml"));
  // One input carries both files: four bytes of XML length, low byte first, then the XML, then the
  // companion. An XML of 300 bytes starts with 2c 01 00 00.
  QByteArray seed(4, '\0');
  qToLittleEndian<quint32>(static_cast<quint32>(xml.size()), seed.data());
  // No CMYK bundle: the export writes no companion, and the seed carries an empty one.
  EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/seed.dat")));
  seed += xml;
  QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(EXCHANGE_CORPUS_DIR));
  seeds << seed;
  replay(seeds, [&](const QByteArray& b) {
    return veyra::calibration::ReadCalibrationFiles(
        calibrator.Get(), dir, reinterpret_cast<const std::uint8_t*>(b.data()), static_cast<std::size_t>(b.size()));
  });
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM prod_processes")), QStringLiteral("1"));
}

}  // namespace
