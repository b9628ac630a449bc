// The real program's background import (`veyra -c`) of a PDF page with the installed plug-ins:
// the design it writes holds the page's paths as vector objects when this process opens it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace pdf_program_test {

namespace {

TEST(PdfProgramImport, TheWrittenDesignHoldsThePagesPaths) {
  veyra::test::prepareDesignProcess();
  const QString root = veyra::test::freshDir(QStringLiteral("pdf import"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(var));
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
    const QString d = root + u'/' + QString::fromLatin1(var).toLower();
    QDir().mkpath(d);
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QLatin1String(var), d);
  }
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
