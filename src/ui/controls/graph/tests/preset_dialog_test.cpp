// The preset dialog over the graph store on a system database of the test's own (SQLite, or
// PostgreSQL on a server run): Save with its question, Load across sizes, Delete, the in-place
// rename, Import and Export of curve files; rows read back with the engine's own tool.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/interfaces/db_graphs.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "graph_fixture.h"
#include "platform/class_table.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/system_database.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/graph/preset_dialog.h"

namespace veyra::controls::graph {
// The Import and Export tests assign a function here that returns a path, so no file window has to
// be answered. Both leave its open argument unread.
extern std::function<QString(bool open)> presetFileChooserForTests;
}

namespace veyra::controls::graph::test {
namespace {

// Rises evenly from 0 to top, cut down to whole numbers. n must be at least 2, since the step
// divides by n - 1. ramp(256, 255) gives each point its own index; ramp(256, 120) starts 0, 0, 0,
// 1 and ends at 120.
std::vector<unsigned short> ramp(int n, int top) {
  std::vector<unsigned short> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[std::size_t(i)] = static_cast<unsigned short>(i * top / (n - 1));
  return v;
}

// Each test gets its own database, text recorder and graph. Members are destroyed in reverse
// order, so the graph and the record set go before the database they were used with.
class PresetDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    // GTEST_SKIP returns from SetUp, so the connection is never tried without a database and the
    // test body does not run; TearDown still does.
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("graph_presets"))), S_OK);
    // With this curve a point's value equals its index and the largest value equals the maximum,
    // which makes the expected rows easy to read.
    h.set(ramp(256, 255), 255);
  }
  // The choosers capture locals of a test body by reference, so none may stay behind once that
  // body has ended.
  void TearDown() override { presetFileChooserForTests = nullptr; }
  // Without a host of its own a test works on h, so a later change to h.graph reaches the dialog
  // that is already open.
  std::unique_ptr<CGraphPresetDlg> open(int type = GraphType_Output, bool loadAllowed = true, GraphHost* on = nullptr) {
    GraphHost& host = on ? *on : h;
    return std::make_unique<CGraphPresetDlg>(host.graph, host.graph, type, loadAllowed);
  }
  // Gives type|maximum|point count|stored points|largest point, or an empty string when no preset
  // has the name. graph_preset_value_id holds the id of the preset a point belongs to, which is
  // what ties both inner queries to the outer row.
  QString rows(const QString& name) {
    return db
        .query(QStringLiteral("SELECT graph_preset_type, graph_preset_max_value, graph_preset_values, (SELECT "
                              "count(*) FROM graph_preset_values WHERE graph_preset_value_id = graph_preset_id), "
                              "(SELECT max(graph_preset_value_value) FROM graph_preset_values WHERE "
                              "graph_preset_value_id = graph_preset_id) FROM graph_presets WHERE "
                              "graph_preset_name = '%1'")
                   .arg(name))
        .trimmed();
  }
  static QStringList items(CGraphPresetDlg& d) {
    QStringList out;
    for (int i = 0; i < d.list()->count(); ++i) out << d.list()->item(i)->text();
    return out;
  }
  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  veyra::test::PublishedRecorder recorder;
  GraphHost h;
};

TEST_F(PresetDialogTest, SaveStoresTheCurveAndAsksBeforeReplacingAPresetOfThatName) {
  auto d = open();
  // The name field is still empty. The list checked below holds only Soft, so this first call
  // stored nothing.
  d->save();
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("warning")), std::vector<int>{21});  // no name yet
  d->nameEdit()->setText(QStringLiteral("Soft"));
  d->save();
  // Type 2, maximum 255, 256 points announced, 256 point rows found, the largest of them 255.
  EXPECT_EQ(rows(QStringLiteral("Soft")), QStringLiteral("2|255|256|256|255"));
  EXPECT_EQ(items(*d), QStringList{QStringLiteral("Soft")});

  std::vector<unsigned short> half = ramp(256, 120);
  // The graph changes behind the open dialog; the next save has to take the curve as it is then,
  // not as it was when the dialog opened.
  h.graph->SetGraphArray(256, 200, half.data(), 0);
  recorder.texts->answer = IDNO;
  d->save();
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("question")), std::vector<int>{21});
  EXPECT_EQ(rows(QStringLiteral("Soft")), QStringLiteral("2|255|256|256|255"));
  recorder.texts->answer = IDYES;
  d->save();
  // The largest point is 120 although the maximum is 200, so the two are stored apart. The count
  // staying at 256 shows that the old points were replaced; points added to them would make 512.
  EXPECT_EQ(rows(QStringLiteral("Soft")), QStringLiteral("2|200|256|256|120"));
}

TEST_F(PresetDialogTest, LoadResamplesAcrossSizesAndCopiesAtTheSameSize) {
  auto d = open(GraphType_FlexoDepth);
  d->nameEdit()->setText(QStringLiteral("Deep"));
  d->save();
  d.reset();

  GraphHost big;
  // All zero beforehand, so a value above 0 can only have come from the preset.
  std::vector<unsigned short> zero(4096, 0);
  big.set(zero, 30000);
  auto load = open(GraphType_FlexoDepth, true, &big);
  load->list()->setCurrentRow(0);
  load->load();
  EXPECT_EQ(load->result(), QDialog::Accepted);
  EXPECT_EQ(load->resultName(), QStringLiteral("Deep"));
  EXPECT_EQ(big.take(), QStringList{QStringLiteral("value")});  // the value-changed request
  EXPECT_TRUE(big.graph->edited());
  const std::vector<unsigned short> src = ramp(256, 255);
  // The first two points, one in the middle and the last. For i = 2047, j is 524032.5 / 4096, cut
  // to 127, and the value is 3810000.5 / 255, cut to 14941. For i = 4095, j is 255 and the value
  // the full 30000. Points are picked, not interpolated.
  for (int i : {0, 1, 2047, 4095}) {
    const int j = int((double(i) * 256 + 0.5) / 4096);
    EXPECT_EQ(big.values()[std::size_t(i)], int((double(src[std::size_t(j)]) * 30000 + 0.5) / 255)) << i;
  }

  GraphHost same;
  // Same point count and same maximum as the preset, so the points must arrive unchanged. The
  // filler 9 differs from nearly every point of the ramp.
  same.set(std::vector<unsigned short>(256, 9), 255);
  auto copy = open(GraphType_FlexoDepth, true, &same);
  copy->list()->setCurrentRow(0);
  copy->load();
  EXPECT_EQ(same.values(), std::vector<int>(src.begin(), src.end()));
}

TEST_F(PresetDialogTest, DeleteAsksFirstAndAnotherWorkstationsPresetsAreListed) {
  auto d = open();
  d->nameEdit()->setText(QStringLiteral("A"));
  d->save();
  // Another workstation on the same database stores a preset of its own.
  db.query(
      QStringLiteral("INSERT INTO graph_presets (graph_preset_name, graph_preset_type, graph_preset_max_value, "
                     "graph_preset_values) VALUES ('B', 2, 10, 1)"));
  // The database assigns the preset's id, so the point looks it up by name instead of assuming a
  // number.
  db.query(
      QStringLiteral("INSERT INTO graph_preset_values (graph_preset_value_id, graph_preset_value_key, "
                     "graph_preset_value_value) SELECT graph_preset_id, 0, 5 FROM graph_presets WHERE "
                     "graph_preset_name = 'B'"));
  // A fresh dialog is needed to read B from the database, as the first one was filled before B
  // existed.
  d = open();
  EXPECT_EQ(items(*d), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  d->list()->setCurrentRow(1);
  recorder.texts->answer = IDNO;
  d->remove();
  EXPECT_EQ(items(*d).size(), 2);
  recorder.texts->answer = IDYES;
  d->remove();
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("question")), (std::vector<int>{20, 20}));
  EXPECT_EQ(items(*d), QStringList{QStringLiteral("A")});
  // Counts points whose preset is gone. It must be 0: deleting B has to take its point row along.
  EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM graph_preset_values WHERE graph_preset_value_id NOT IN "
                                    "(SELECT graph_preset_id FROM graph_presets)"))
                .trimmed(),
            QStringLiteral("0"));
}

TEST_F(PresetDialogTest, AnInPlaceRenameAsksAndPutsTheOldNameBackWhenRefused) {
  auto d = open();
  for (const char* name : {"One", "Two"}) {
    d->nameEdit()->setText(QString::fromLatin1(name));
    d->save();
  }
  // The clicks below need a window that is laid out and shown, since they aim at the rectangles of
  // the list's rows.
  d->show();
  (void)QTest::qWaitForWindowExposed(d.get());
  const auto clickRow = [&](int row) {
    QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {},
                      d->list()->visualItemRect(d->list()->item(row)).center());
  };
  // A click selects, a second click on the selected entry opens the list's own editor.
  const auto rename = [&](int row, const QString& to) {
    clickRow(row);
    clickRow(row);
    // The item view creates its editor as a child of the viewport, so it can be found there only
    // while a rename is open. A failed ASSERT leaves just this lambda, not the test.
    auto* editor = d->list()->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->maxLength(), 20);
    editor->setText(to);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor closes through a queued call, and its end is posted in turn.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  recorder.texts->answer = IDYES;
  rename(0, QStringLiteral("Uno"));
  // A row under the new name, still of type 2, shows that the rename reached the database and not
  // only the list.
  EXPECT_EQ(rows(QStringLiteral("Uno")).left(1), QStringLiteral("2"));
  rename(1, QStringLiteral("Uno"));  // taken: refused by the store, shown, and undone in the list
  EXPECT_EQ(d->list()->item(1)->text(), QStringLiteral("Two"));
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("error")).size(), 1u);
  // An empty name brings the same warning 21 as saving without a name, and the old text returns.
  rename(1, QString());
  EXPECT_EQ(d->list()->item(1)->text(), QStringLiteral("Two"));
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("warning")), std::vector<int>{21});
  recorder.texts->answer = IDNO;
  rename(1, QStringLiteral("Dos"));
  EXPECT_EQ(d->list()->item(1)->text(), QStringLiteral("Two"));
  EXPECT_TRUE(rows(QStringLiteral("Dos")).isEmpty());
}

TEST_F(PresetDialogTest, ImportStoresACurveFileUnderANewNameAndRefusesDamage) {
  QTemporaryDir dir;
  QFile gph(dir.filePath(QStringLiteral("curve.gph")));
  ASSERT_TRUE(gph.open(QIODevice::WriteOnly));
  // One value per line, 0 to 255, each ended by CR LF.
  for (int i = 0; i < 256; ++i) gph.write(QByteArray::number(i) + "\r\n");
  gph.close();
  QString chosen = gph.fileName();
  // chosen is captured by reference, so assigning it later switches the file without setting a new
  // chooser.
  presetFileChooserForTests = [&](bool) { return chosen; };
  auto d = open();
  d->importFile();
  // The same file again: the taken name gets a number, and the first preset stays as it was.
  d->importFile();
  EXPECT_EQ(items(*d), (QStringList{QStringLiteral("curve"), QStringLiteral("curve(1)")}));
  // The file's 256 lines end up as 255 points, scaled so that the largest is 4095 instead of 255.
  EXPECT_EQ(rows(QStringLiteral("curve")), QStringLiteral("2|4095|255|255|4095"));

  QFile ztn(dir.filePath(QStringLiteral("bad.ztn")));
  ASSERT_TRUE(ztn.open(QIODevice::WriteOnly));
  // The file announces 256 points but holds a single Output, which is the damage to be refused.
  ztn.write("<Curve><NumberOfPoints>256</NumberOfPoints><Output>50</Output></Curve>");
  ztn.close();
  chosen = ztn.fileName();
  d->commandButton(PresetImport)->click();  // through the command's catch
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("error")), std::vector<int>{5518});
  EXPECT_TRUE(rows(QStringLiteral("bad")).isEmpty());
  chosen = dir.filePath(QStringLiteral("notes.txt"));
  // Creates an empty file with an extension that is neither of the two used above; importing it
  // must leave the list at its two entries.
  QFile(chosen).open(QIODevice::WriteOnly);
  d->importFile();
  EXPECT_EQ(items(*d).size(), 2);
}

TEST_F(PresetDialogTest, ExportWritesTheGraphsCurveOnAnEmptyListAndAsksBeforeReplacing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.gph"));
  presetFileChooserForTests = [&](bool) { return path; };
  // No preset was saved, so nothing can be selected and the export has to fall back on the graph's
  // own curve.
  auto d = open(GraphType_Emboss);
  d->exportFile();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  f.close();
  EXPECT_EQ(text.count("\r\n"), 256);
  EXPECT_TRUE(text.startsWith("0\r\n1\r\n"));
  recorder.texts->answer = IDNO;
  // An all-zero curve would write a different text, so finding the old text afterwards proves that
  // the refusal left the file alone.
  std::vector<unsigned short> flat(256, 0);
  h.graph->SetGraphArray(256, 255, flat.data(), 0);
  d->exportFile();
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("question")), std::vector<int>{21});
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), text);
}

TEST_F(PresetDialogTest, TheCommandsShownFollowTheGraphTypeAndWhetherLoadIsAllowed) {
  struct Case {
    int type;
    bool load;
    bool loadShown, importShown, exportShown;
  };
  // Tone correction shows Load alone. For the output type, disallowing Load hides Import as well,
  // while Export stays.
  for (const Case c :
       {Case{GraphType_ToneCorrection, true, true, false, false}, Case{GraphType_Output, true, true, true, true},
        Case{GraphType_Output, false, false, false, true}}) {
    auto d = open(c.type, c.load);
    // isHidden tells whether the button itself was hidden. isVisible would be false for each of
    // them here, because the dialog is never shown.
    EXPECT_EQ(!d->commandButton(PresetLoad)->isHidden(), c.loadShown) << c.type;
    EXPECT_EQ(!d->commandButton(PresetImport)->isHidden(), c.importShown) << c.type;
    EXPECT_EQ(!d->commandButton(PresetExport)->isHidden(), c.exportShown) << c.type;
    EXPECT_EQ(d->nameEdit()->maxLength(), 20);
  }
}

}  // namespace
}  // namespace veyra::controls::graph::test
