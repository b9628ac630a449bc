// File Open: several files at once, the missing ones told by name, combining told when no
// filter reads the files; the list of open design documents.
#include <QMdiArea>

#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/documents/document_hooks.h"
#include "app/shell/error_numbers.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/tests/document_fixture.h"

namespace veyra::app {
namespace {

// Texts with the file-not-found format, so the message shows the name it was given.
class NamingTexts : public test::RecordingTextManager {
 public:
  HRESULT GetString(int n, QString* s) override {
    if (n == 162) return *s = QStringLiteral("The file %s does not exist."), S_OK;
    return RecordingTextManager::GetString(n, s);
  }
};

class FileOpenTest : public DocumentTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.create());
    frame.setApplicationTarget(&docs);
    DllGetLexivar(previous_.ReleaseAndGetAddressOf(), false);
    DllSetLexivar(naming.Get());
  }
  void TearDown() override {
    for (QMdiSubWindow* w : frame.mdiArea()->subWindowList()) {
      if (auto* d = dynamic_cast<CDocWindow*>(w)) d->closeAgreed();
      w->close();
    }
    DllReleaseLexivar();
    if (previous_) DllSetLexivar(previous_.Get());
  }
  static OpenChoice chosen(const QStringList& names, bool combine = false) {
    return {true, names.join(u'|'), static_cast<unsigned int>(names.size()), combine};
  }
  void openThrough(OpenChoice choice) {
    DocumentHooks h = hooks();
    h.openNames = [choice] { return choice; };
    CDocTemplate asking(frame.mdiArea(), h);
    frame.setApplicationTarget(&asking);
    frame.updateCommandStates();
    frame.commands().action(shell::cmd::FileOpen)->trigger();
    frame.setApplicationTarget(&docs);
  }
  std::vector<int> errors() const { return naming->numbers(QStringLiteral("error")); }

  shell::CMainFrame frame;
  CDocTemplate docs{frame.mdiArea(), hooks()};
  ComPtr<NamingTexts> naming = makeComObject<NamingTexts>();

 private:
  ComPtr<ITextManager> previous_;
};

TEST_F(FileOpenTest, SeveralFilesOpenAndAMissingOneIsToldByName) {
  const QString a = savedDesign(QStringLiteral("a.ziz")), c = savedDesign(QStringLiteral("c.ziz"));
  const QString gone = path(QStringLiteral("gone.ziz"));
  openThrough(chosen({a, gone, c}));
  ASSERT_EQ(docs.GetPatternDocCount(), 2);
  EXPECT_EQ(docs.GetPatternDoc(0)->GetPathName(), a);
  EXPECT_EQ(docs.GetPatternDoc(1)->GetPathName(), c);
  EXPECT_EQ(docs.GetPatternOfDoc(1), docs.GetPatternDoc(1)->pattern());
  EXPECT_EQ(docs.GetPatternDoc(2), nullptr);
  EXPECT_EQ(docs.GetPatternOfDoc(-1), nullptr);
  ASSERT_EQ(naming->numbers(QStringLiteral("custom")).size(), 1u);
  EXPECT_EQ(naming->messages.back().text, QStringLiteral("The file %1 does not exist.").arg(gone));
  EXPECT_EQ(naming->messages.back().buttons, static_cast<unsigned int>(MB_ICONERROR));
  // A file already open is activated, not opened twice.
  openThrough(chosen({a}));
  EXPECT_EQ(docs.GetPatternDocCount(), 2);
  EXPECT_EQ(frame.mdiArea()->activeSubWindow(), docs.findDocument(a));
}

TEST_F(FileOpenTest, CombiningWithoutAnImportFilterIsToldAndMakesNoDesign) {
  const OpenChoice choice = chosen({path(QStringLiteral("b.tif")), path(QStringLiteral("c.tif"))}, true);
  QFile(path(QStringLiteral("b.tif"))).open(QIODevice::WriteOnly);
  QFile(path(QStringLiteral("c.tif"))).open(QIODevice::WriteOnly);
  openThrough(choice);
  EXPECT_EQ(errors(), std::vector<int>{err::NoImportFilter});
  EXPECT_EQ(docs.GetPatternDocCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("b.ziz"))));
  EXPECT_EQ(splitChosenNames(QStringLiteral("x||y|")), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}

}  // namespace
}  // namespace veyra::app
