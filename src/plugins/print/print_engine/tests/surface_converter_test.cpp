// The converter as the print surface starts it: its arguments, and how its end becomes the
// page's result (0, its exit code, 6120 when it does not start or dies by a signal).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "plugins/print/print_engine/error_numbers.h"
#include "plugins/print/print_engine/surface_converter.h"
#include "print_job_fake.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/temp_env.h"

namespace veyra::test {
namespace surface_converter_test {
namespace {

class ConverterPrinter : public FakePrinter {
 public:
  ConverterPrinter() : FakePrinter(QString(), false) { name = QStringLiteral("Print to Tiff Lab"); }
  HRESULT GetDriver(QString* out) override {
    *out = driver;
    return S_OK;
  }
  HRESULT IsCompressed(char* on) override {
    *on = 1;
    return S_OK;
  }
  HRESULT IsStripOrientedImage(char* on) override {
    *on = 0;
    return S_OK;
  }
  QString driver;
};

class Converter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = freshDir(QStringLiteral("converter"));
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
  }
  // A converter script that runs body, with its arguments in <dir>/args.
  QString script(const char* body) {
    const QString path = dir + QStringLiteral("/converter.sh");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"") + QFile::encodeName(dir) + "/args\"\n" + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  int run() {
    QString failure;
    return print::RunConverter(printer.Get(), QStringLiteral("/spool/A4 page tmp.ziz"), &failure);
  }

  ComPtr<IGeneralSettings> settings;
  ComPtr<ConverterPrinter> printer = makeComObject<ConverterPrinter>();
  QString dir;
};

TEST_F(Converter, TakesItsArgumentsAsAListAndAnswersItsExitCode) {
  printer->driver = script("exit 0");
  EXPECT_EQ(run(), 0);
  QFile args(dir + QStringLiteral("/args"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  const QStringList got = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
  EXPECT_EQ(got.mid(0, 4), QStringList({"Lab", "C", "T", "/spool/A4 page tmp.ziz"})) << "a space stays in its argument";

  printer->driver = script("echo 'no room' >&2; exit 3");
  EXPECT_EQ(run(), 3);
}

// Its failure removes the page file (hundreds of megabytes in the cache folder that nothing
// would read again); a killed converter is told as ended abnormally, not as not started.
TEST_F(Converter, OneThatDoesNotStartOrDiesBySignalIs6120AndLeavesNoPageFile) {
  const QString page = dir + QStringLiteral("/A4 page tmp.ziz");
  const auto runOnPage = [&](QString* failure) {
    QFile f(page);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    return print::RunConverter(printer.Get(), page, failure);
  };
  QString failure;
  printer->driver = dir + QStringLiteral("/missing");
  EXPECT_EQ(runOnPage(&failure), print::err::ConverterFailed);
  EXPECT_FALSE(QFile::exists(page));
  printer->driver = script("kill -9 $$");
  EXPECT_EQ(runOnPage(&failure), print::err::ConverterFailed);
  EXPECT_TRUE(failure.contains(QStringLiteral("ended abnormally"))) << failure.toStdString();
  EXPECT_FALSE(QFile::exists(page));
  printer->driver = script("exit 3");
  EXPECT_EQ(runOnPage(&failure), 3);
  EXPECT_FALSE(QFile::exists(page));
}

// A converter killed while it writes leaves no unfinished TIFF in the output folder (it told
// where it writes) and no page companions in the cache folder; a part it names outside the
// output folder is not touched.
TEST_F(Converter, AKilledConverterLeavesNoUnfinishedTiffNorPageCompanions) {
  ComPtr<IPrintHeaderSettings> print;
  ASSERT_EQ(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()), S_OK);
  QString before;
  ASSERT_EQ(print->GetDir(&before), S_OK);
  const QString out = dir + QStringLiteral("/out");
  ASSERT_TRUE(QDir().mkpath(out));
  ASSERT_EQ(print->SetDir(out + QStringLiteral("/")), S_OK);
  const QString page = dir + QStringLiteral("/tiletmp.ziz");
  for (const char* name : {"", ".tmp", ".tag"}) QFile(page + QLatin1String(name)).open(QIODevice::WriteOnly);
  QFile elsewhere(dir + QStringLiteral("/other.tif.part"));
  ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
  elsewhere.close();
  printer->driver = script(
      "printf 12345678 > \"$5/tile.tif.part\"; echo \"part $5/tile.tif.part\"; echo \"part $5/../other.tif.part\"; "
      "kill -9 $$");
  QString failure;
  EXPECT_EQ(print::RunConverter(printer.Get(), page, &failure), print::err::ConverterFailed);
  EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList());
  EXPECT_EQ(QDir(dir).entryList({QStringLiteral("tiletmp*")}, QDir::Files), QStringList());
  EXPECT_TRUE(elsewhere.exists());
  EXPECT_EQ(print->SetDir(before), S_OK);
}

}  // namespace
}  // namespace surface_converter_test
}  // namespace veyra::test
