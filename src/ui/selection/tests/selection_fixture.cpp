/*
 * Installs the services that the selection dialogs use before each test and removes them
 * afterwards. SetUp points the settings at the temporary folder, resets the shared export answers
 * and registers the test's export filter, and TearDown undoes the registrations. In between,
 * drive() acts on a dialog from inside its own event loop.
 */
#include "ui/selection/tests/selection_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "platform/com_creation.h"

namespace veyra::selection::test {

ExportAnswers& exportAnswers() {
  static ExportAnswers a;
  return a;
}

namespace {
HRESULT createExportFilter(REFIID riid, void** ppv) { return createComObject<TestExportFilter>(riid, ppv); }
}  // namespace

void SelectionTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ASSERT_TRUE(settings);
  settings->SetLastUsedDir(dir.path());
  DllSetModuleMgr(modules.Get());
  DllSetLexivar(texts.Get());
  exportAnswers() = {};
  ClassTable::instance().registerClass({CLSID_ExportFilter, {}, {}, {}, &createExportFilter, {}});
}

void SelectionTest::TearDown() {
  setDialogDriver({});
  ClassTable::instance().unregisterClass(CLSID_ExportFilter);
  DllReleaseLexivar();
  DllReleaseModuleMgr();
}

void SelectionTest::drive(std::function<void(CVeyraFileDialog&)> act) {
  // `act` is captured by value because the driver runs after drive() has returned. A dialog left
  // open is rejected, as the call that shows it would otherwise never return.
  setDialogDriver([act](QDialog& d) {
    auto* f = dynamic_cast<CVeyraFileDialog*>(&d);
    ASSERT_NE(f, nullptr);
    act(*f);
    if (f->isVisible()) f->reject();
  });
}

QString SelectionTest::file(const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

void SelectionTest::typeName(CVeyraFileDialog& d, const QString& text) {
  auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  // Typed as a user types: with the focus in the field, which makes Qt's list follow the name.
  d.activateWindow();
  QCoreApplication::processEvents();
  edit->setFocus();
  edit->setText(text);
}

}  // namespace veyra::selection::test
