#include "app/shell/documents/file_new_dlg.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app/shell/documents/document_messages.h"
#include "app/shell/tests/document_fixture.h"
#include "ui/picker/colour_rules.h"

namespace veyra::app {
namespace file_new_dlg_test {
namespace {

TEST_F(DocumentTest, TheNewFileDialogTakesTheNameOfAnExistingDesignOnlyWhenToldToReplaceIt) {
  const QString existing = savedDesign(QStringLiteral("taken.ziz"));
  CFileNewDlg dialog(path(QString()));
  dialog.findChild<QLineEdit*>()->setText(QStringLiteral("taken"));
  EXPECT_EQ(dialog.values().fileName, existing);
  texts().answers = {IDNO, IDYES};
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);  // still open for another name
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(texts().numbers(QStringLiteral("question")),
            (std::vector<int>{msg::QuestionFileExists, msg::QuestionFileExists}));
  dialog.findChild<QLineEdit*>()->setText(QStringLiteral("/elsewhere/x.ziz"));
  EXPECT_EQ(dialog.values().fileName, QStringLiteral("/elsewhere/x.ziz"));
}

// The default name is one no design holds and no file on disk has: a saved design, or the
// work file of one not saved yet (or interrupted), moves it to the next number. A typed name
// whose work files stand is refused as in use, without the question to replace it.
TEST_F(DocumentTest, TheNewFileDialogsDefaultNameIsOneNoDesignHolds) {
  const auto proposed = [this] { return CFileNewDlg(path(QString())).values().fileName; };
  EXPECT_EQ(proposed(), path(QStringLiteral("Design.ziz")));
  savedDesign(QStringLiteral("Design.ziz"));
  EXPECT_EQ(proposed(), path(QStringLiteral("Design1.ziz")));
  QFile(path(QStringLiteral("Design1.ziz.tag"))).open(QIODevice::WriteOnly);
  EXPECT_EQ(proposed(), path(QStringLiteral("Design2.ziz")));
  CFileNewDlg dialog(path(QString()));
  dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Design1"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(texts().numbers(QStringLiteral("warning")), std::vector<int>{msg::WarningFileInUse});
  EXPECT_TRUE(texts().numbers(QStringLiteral("question")).empty());
  EXPECT_EQ(bytes(path(QStringLiteral("Design1.ziz.tag"))), QByteArray());
}

// Until a colour is chosen it follows the kind: white for a picture, black for the first
// screen; a chosen one is kept whatever the kind.
TEST_F(DocumentTest, TheNewFileDialogsColourFollowsTheKindUntilOneIsChosen) {
  test::prepareDesignProcess();
  CFileNewDlg dialog(path(QString()));
  auto* withColor = dialog.findChildren<QCheckBox*>().at(1);
  ASSERT_EQ(withColor->text(), QStringLiteral("With colour"));
  EXPECT_EQ(picker::xyzToPacked(dialog.values().xyz), 0xFFFFFFul);
  withColor->setChecked(true);
  EXPECT_EQ(picker::xyzToPacked(dialog.values().xyz), 0ul);
  dialog.chooseColour(0x3080C0);
  EXPECT_EQ(dialog.values().xyz, picker::packedToXyz(0x3080C0));
  withColor->setChecked(false);
  EXPECT_EQ(picker::xyzToPacked(dialog.values().xyz), 0x3080C0ul);
}

}  // namespace
}  // namespace file_new_dlg_test
}  // namespace veyra::app
