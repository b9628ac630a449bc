// Two programs writing one embedded calibration database at the same time.
#include <QElapsedTimer>
#include <QProcess>

#include "testsupport/calibrator_fixture.h"
#include "testsupport/child_process.h"

using namespace veyra::calibration::test;

namespace {

constexpr char kConnectionVar[] = "VEYRA_TEST_WRITER_CONNECTION";
constexpr char kWriterVar[] = "VEYRA_TEST_WRITER_NAME";
// Longer than the ten seconds one write may wait for the other, so that a writer that
// cannot get in while the other saves back to back fails within the run.
constexpr int kSavingMs = 12000;

// The child: saves its own calibration back to back for the whole time, then reports its
// count of saves. It runs only when the parent names the database.
TEST(CalibrationWriterChild, SavesBackToBack) {
  const QByteArray connection = qgetenv(kConnectionVar);
  if (connection.isEmpty()) GTEST_SKIP() << "run by the two-writer test";
  auto rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->SetConnection(QString::fromUtf8(connection)), S_OK);
  auto calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
  ASSERT_TRUE(calibrator);
  Calibration k;
  k.customer = QString::fromUtf8(qgetenv(kWriterVar));
  k.name = QStringLiteral("Back to back");
  // A long curve keeps each save's hold on the lock long beside the moment between two saves.
  k.curve.assign(1024, 7);
  QElapsedTimer clock;
  clock.start();
  int saves = 0;
  while (clock.elapsed() < kSavingMs) {
    k.mesh = static_cast<unsigned short>(saves + 1);
    const HRESULT hr = save(calibrator.Get(), k);
    _QVComError record;
    if (FAILED(hr)) newestError(calibrator.Get(), &record);
    ASSERT_EQ(hr, S_OK) << "save " << saves << " after " << clock.elapsed()
                        << " ms: " << record.bstrLangIndependant.toStdString();
    ++saves;
  }
  std::printf("saves=%d\n", saves);
}

class TwoWriters : public CalibratorTest {};

TEST_F(TwoWriters, BothCompleteTheirSavesWhenOneSavesBackToBack) {
  if (onServer()) GTEST_SKIP() << "the server queues its writers itself";
  QProcess a, b;
  for (auto [child, name] : {std::pair{&a, "Alpha"}, std::pair{&b, "Beta"}})
    veyra::test::startTestChild(*child, QStringLiteral("CalibrationWriterChild.*"),
                                {{QString::fromLatin1(kConnectionVar), db.connection()},
                                 {QString::fromLatin1(kWriterVar), QString::fromLatin1(name)}});
  for (QProcess* child : {&a, &b}) {
    ASSERT_TRUE(child->waitForFinished(kSavingMs + 60000));
    const QString out = QString::fromLocal8Bit(child->readAllStandardOutput() + child->readAllStandardError());
    EXPECT_EQ(child->exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("saves="))) << out.toStdString();
  }
  // Each kept its last save.
  EXPECT_EQ(q(QStringLiteral("SELECT c.customer_name FROM prod_processes p JOIN customers c "
                             "ON c.customer_id = p.customer_id ORDER BY 1")),
            QStringLiteral("Alpha\nBeta"));
}

}  // namespace
