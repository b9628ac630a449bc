#pragma once
// A browser window of the real manager on the real database, with the recording text
// manager answering its questions and scripted answers for its name, file and book prompts.
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "swatchery_fixture.h"
#include "testsupport/recording_text_manager.h"

namespace veyra::swatchery::test {

class PromptedTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    DllGetLexivar(realTexts.ReleaseAndGetAddressOf());
    texts = makeComObject<veyra::test::RecordingTextManager>();
    DllSetLexivar(texts.Get());
    makeManager();
    // Published as the program publishes it.
    DllSetColorViewManager(manager.Get());
  }
  void TearDown() override {
    DllReleaseColorViewManager();
    if (realTexts) DllSetLexivar(realTexts.Get());
    BooksTest::TearDown();
  }
  // The window of the book (opened by the manager) with the scripted prompts.
  CColorViewDialog* open(const QString& name, _EColorSetType type = ColorSetType_Book) {
    EXPECT_EQ(manager->OpenColorSet(type, name), S_OK);
    ComPtr<IColorView> v;
    manager->IsColorSetOpen(type, name, v.ReleaseAndGetAddressOf());
    if (!v) return nullptr;
    CColorViewDialog* w = windowOf(v.Get());
    script(w);
    return w;
  }
  void script(CColorViewDialog* w) {
    CColorViewDialog::Prompts p;
    p.name = [this](const QString& initial, const QString& title, const QString& label) -> std::optional<QString> {
      prompted << initial;
      labels << label;
      (void)title;
      if (names.empty()) return std::nullopt;
      QString n = names.front();
      names.pop_front();
      return n;
    };
    p.files = [this](bool) { return files; };
    p.book = [this] { return chosenBook; };
    w->setPrompts(p);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  void writeText(const QString& name, const QByteArray& rows) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rows);
  }
  // The colour names of a set in its sequence.
  QStringList namesOf(const QString& setName, _EColorSetType type = ColorSetType_Book) const {
    int n = 0;
    QList<_structColor> colours;
    set->LoadColors(setName, type, QStringLiteral("%"), &n, &colours, ColorSetSortOrder_Sequence);
    QStringList out;
    for (const _structColor& c : colours) out << c.bstrColorName;
    return out;
  }
  QString count(const char* table) const {
    return q(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
  }

  ComPtr<ITextManager> realTexts;
  ComPtr<veyra::test::RecordingTextManager> texts;
  std::deque<QString> names;
  QStringList prompted, labels;
  QString files, chosenBook;
  QTemporaryDir dir;
};

}  // namespace veyra::swatchery::test
