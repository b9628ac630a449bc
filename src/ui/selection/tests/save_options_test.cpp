// The save options: the export filter's description read into rows, the rows moved around
// the TIFF profile, the name completed with the type's extension, and where the panel ends.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>

#include "testsupport/qstring_print.h"
#include "ui/selection/export_options.h"
#include "ui/selection/save_options.h"
#include "ui/selection/tests/selection_fixture.h"

namespace veyra::selection::test {
namespace save_options_test {
namespace {

// Each table row is a whole description with the number of checks and lists that must come out of
// it. In the first, "1#1" announces one check and one list, "0#Compress#1" is a check that is on,
// and "1#Depth#0#2#8 bit#16 bit" is a list with entry 0 chosen out of two items.
TEST(ExportOptionsTest, DescriptionsGiveTheirChecksAndListsAndStopAtWhatCannotBeRead) {
  struct Case {
    const char* text;
    int checks, lists;
  };
  const Case cases[] = {
      {"1#1#0#Compress#1#1#Depth#0#2#8 bit#16 bit", 1, 1},
      {"6#0#0#a#1#0#b#1#0#c#1#0#d#1#0#e#1#0#f#1", 5, 0},  // the sixth is read past
      {"2#0#0#a#1#7#b#1", 1, 0},                          // an unknown kind ends the reading
      {"0#1#1#L#0#9#x", 0, 0},                            // more items than fields
      {"x#1#1#L#0#1#x", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const ExportOptions o = parseExportOptions(QLatin1String(c.text));
    // EXPECT lets the remaining rows run after a failure, and the streamed text tells which
    // description failed.
    EXPECT_EQ(o.checks.size(), c.checks) << c.text;
    EXPECT_EQ(o.lists.size(), c.lists) << c.text;
  }
  // Here the list's chosen entry is 1, not 0 as in the table, so an index that was never read from
  // the text cannot pass for the right one.
  const ExportOptions o = parseExportOptions(QStringLiteral("1#1#0#Compress#1#1#Depth#1#2#8 bit#16 bit"));
  EXPECT_EQ(o.checks[0].label, QStringLiteral("Compress"));
  EXPECT_TRUE(o.checks[0].on);
  EXPECT_EQ(o.lists[0].label, QStringLiteral("Depth"));
  EXPECT_EQ(o.lists[0].index, 1);
  EXPECT_EQ(o.lists[0].items, (QStringList{QStringLiteral("8 bit"), QStringLiteral("16 bit")}));
}

class SaveOptionsTest : public SelectionTest {
 protected:
  // The base part goes first because it installs the module manager, the texts and the export
  // filter class that the dialog works with. After a failed ASSERT in SetUp, gtest skips the test
  // body, so the tests use `options` without checking it.
  void SetUp() override {
    SelectionTest::SetUp();
    FileDialogSetup setup;
    setup.open = false;
    dialog = std::make_unique<CVeyraFileDialog>(setup);
    dialog->show();
    options = dialog->saveOptions();
    ASSERT_NE(options, nullptr);
  }
  // The dialog has to go before the base part takes the text manager, module manager and filter
  // class away again.
  void TearDown() override {
    dialog.reset();
    SelectionTest::TearDown();
  }
  // The description is set before the type is selected, because the filter is asked for its
  // options during the type change. The other order would show the rows of the previous
  // description.
  void choose(int type, const QString& description) {
    exportAnswers().options = description;
    dialog->selectTypeIndex(type);
  }
  QString name() const { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(); }
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: a widget at y 40 with
  // height 20 has bottom() 59 and ends at 60.
  int bottomOf(const QWidget* w) const { return w->geometry().bottom() + 1; }

  std::unique_ptr<CVeyraFileDialog> dialog;
  SaveOptions* options = nullptr;
  // Type indexes count from 1. The design type comes first, then the entries of
  // TestModules::exportTypes in their order, so a change to that string must be followed here.
  enum { Design = 1, Tiff, Png, Xml };
};

TEST_F(SaveOptionsTest, TheDescriptionsRowsAppearAndThePanelEndsBelowThem) {
  typeName(*dialog, QStringLiteral("my.design"));
  choose(Tiff, QStringLiteral("1#1#0#Compress#1#1#Depth#0#2#8 bit#16 bit"));
  EXPECT_EQ(name(), QStringLiteral("my.tif"));
  // TestExportFilter::Create records the name it was made with. The filter must therefore see the
  // name with its new extension, not "my.design".
  EXPECT_EQ(exportAnswers().names.back(), QStringLiteral("my.tif"));
  typeName(*dialog, QStringLiteral("v1.2.png"));
  choose(Tiff, QStringLiteral("1#1#0#Compress#1#1#Depth#0#2#8 bit#16 bit"));
  EXPECT_EQ(name(), QStringLiteral("v1.2.tif"));  // the part before the last "." is kept
  EXPECT_TRUE(options->profileShown());
  EXPECT_FALSE(options->check(0)->isHidden());
  EXPECT_EQ(options->check(0)->text(), QStringLiteral("Compress"));
  EXPECT_TRUE(options->check(0)->isChecked());
  EXPECT_EQ(options->list(0)->count(), 2);
  EXPECT_EQ(options->list(0)->currentIndex(), 0);
  // One check was described, so the second check widget stays unused and must be hidden.
  EXPECT_TRUE(options->check(1)->isHidden());
  // ".tif" ends below the profile name, which sits under row 1.
  EXPECT_EQ(options->height(), bottomOf(options->profileName()) + 10);
  // The same description is given again, so the missing profile alone accounts for the difference:
  // the panel now ends 10 pixels below the list of row 1.
  choose(Png, QStringLiteral("1#1#0#Compress#1#1#Depth#0#2#8 bit#16 bit"));
  EXPECT_EQ(name(), QStringLiteral("v1.2.png"));
  EXPECT_FALSE(options->profileShown());
  EXPECT_EQ(options->height(), bottomOf(options->list(0)) + 10);
  // Without an active design every output choice stays selectable.
  auto* model = qobject_cast<QStandardItemModel*>(options->outputChoice()->model());
  // The loop below dereferences the model, so a combo box with another kind of model has to end
  // the test here.
  ASSERT_NE(model, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(model->item(i)->isEnabled());
  EXPECT_TRUE(options->outputChoice()->isEnabled());
}

// The types go Tiff, Tiff, Png, Png, Tiff. The repeated ones check that row 2 is shifted on a
// change of the profile's visibility and not on each selection, which would let the row drift by
// kRowStep every time.
TEST_F(SaveOptionsTest, RowTwoMovesAroundTheProfileOnceEachWay) {
  const QString twoLists = QStringLiteral("0#2#1#A#0#1#a#1#B#0#1#b");
  choose(Tiff, twoLists);
  // The first TIFF layout is the reference for all later positions, so the test depends on no
  // absolute coordinates.
  const int belowProfile = options->list(1)->y();
  choose(Tiff, twoLists);
  EXPECT_EQ(options->list(1)->y(), belowProfile);
  choose(Png, twoLists);
  EXPECT_EQ(options->list(1)->y(), belowProfile - kRowStep);
  // The description has no checks, yet the unused check of row 2 must move along with the list.
  // Otherwise a later description would show it on the wrong line.
  EXPECT_EQ(options->check(1)->y(), belowProfile - kRowStep);
  choose(Png, twoLists);
  EXPECT_EQ(options->list(1)->y(), belowProfile - kRowStep);
  EXPECT_EQ(options->height(), bottomOf(options->list(1)) + 10);
  choose(Tiff, twoLists);
  EXPECT_EQ(options->list(1)->y(), belowProfile);
  EXPECT_EQ(options->height(), bottomOf(options->list(1)) + 10);
}

TEST_F(SaveOptionsTest, AnEmptyNameGetsThePatternAndXmlHidesBothOptions) {
  typeName(*dialog, QString());
  choose(Tiff, QString());
  EXPECT_EQ(name(), QStringLiteral("*.tif"));
  dialog->accept();
  EXPECT_TRUE(dialog->isVisible());  // a pattern is no name to save under
  // No rows: still below the profile, which a TIFF shows.
  EXPECT_EQ(options->height(), bottomOf(options->profileName()) + 10);
  // The count is taken before the new name is typed, so neither the typing nor the change to
  // ".xml" may create a filter.
  const int calls = static_cast<int>(exportAnswers().names.size());
  typeName(*dialog, QStringLiteral("settings"));
  choose(Xml, QStringLiteral("1#0#0#Never#1"));
  EXPECT_EQ(name(), QStringLiteral("settings.xml"));
  EXPECT_EQ(exportAnswers().names.size(), calls);  // not asked for ".xml"
  EXPECT_TRUE(options->outputChoice()->isHidden());
  EXPECT_TRUE(options->onOff()->isHidden());
  // With both options hidden the panel ends where the first of them would start, so its height
  // equals that widget's y.
  EXPECT_EQ(options->height(), options->outputChoice()->y());
  // Going back to the design type brings the on/off box back, but disabled and unchecked.
  choose(Design, QString());
  EXPECT_FALSE(options->onOff()->isHidden());
  EXPECT_FALSE(options->onOff()->isEnabled());
  EXPECT_FALSE(options->onOff()->isChecked());
}

}  // namespace
}  // namespace save_options_test
}  // namespace veyra::selection::test
