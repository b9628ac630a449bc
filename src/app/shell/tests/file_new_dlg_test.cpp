#include "app/shell/documents/file_new_dlg.h"

#include <QLineEdit>

#include "app/shell/documents/document_messages.h"
#include "app/shell/tests/document_fixture.h"

namespace veyra::app {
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

}  // namespace
}  // namespace veyra::app
