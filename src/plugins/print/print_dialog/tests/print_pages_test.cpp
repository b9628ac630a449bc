// The header page with its editor and the colour-block page offscreen over the real settings
// store: what persists, what the editor hands back, the logo that cannot be read.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>

#include "plugins/print/print_dialog/customize_header_dialog.h"
#include "plugins/print/print_dialog/print_pages.h"
#include "testsupport/printer_fixture.h"

namespace veyra::test {
namespace print_pages_test {
namespace {

using print::CColorblockPage;
using print::CCustomizeHeaderDialog;
using print::CHeaderPage;
using print::PreviewHeader;

class PrintPages : public PrinterTest {};

// The editor's OK values go into the settings; a new page reads them back. Switching the
// header off makes its height 0.
TEST_F(PrintPages, TheHeaderPersistsAndItsHeightFollowsTheFonts) {
  CHeaderPage page;
  page.Open();
  PreviewHeader h = page.header();
  for (int i = 0; i < 9; ++i) h.cells[std::size_t(i)] = (i + 1) % 10;
  for (FontRecord& f : h.fonts) f.height = -13;
  h.colours = {0x0000FF, 0x00FF00, 0xFF0000};
  page.TakeOver(h, true);
  EXPECT_NEAR(page.HeaderHeightMm(), 14.525, 1e-9);

  CHeaderPage again;
  again.Open();
  EXPECT_EQ(again.cells(), h.cells);
  EXPECT_EQ(again.colours(), h.colours);
  EXPECT_EQ(again.fonts()[2].height, -13);
  again.onShowHeader(false);
  EXPECT_EQ(again.HeaderHeightMm(), 0);
  char show = 1;
  print->GetShowHeader(&show);
  EXPECT_EQ(show, 0);
}

// Apply hands the values at once; a logo that is no picture switches the logo off and empties
// the path; OK with the logo box on but no path leaves it off and sets the fonts' quality.
TEST_F(PrintPages, TheHeaderEditorsLogoAndApply) {
  std::vector<PreviewHeader> applied;
  CCustomizeHeaderDialog editor(
      300, 300, [&](const PreviewHeader& v) { applied.push_back(v); }, nullptr);
  PreviewHeader start;
  editor.SetValues(start, false, QString());
  auto* cell = editor.findChild<QComboBox*>(QStringLiteral("10023"));
  ASSERT_TRUE(cell);
  cell->setCurrentIndex(7);
  emit cell->activated(7);
  editor.findChild<QPushButton*>(QStringLiteral("10040"))->click();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].cells[4], 7) << "cell 4 is the middle of line 2";

  const QString dir = freshDir(QStringLiteral("logo"));
  QFile bad(dir + QStringLiteral("/bad.bmp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("BM not a picture");
  bad.close();
  editor.findChild<QCheckBox*>(QStringLiteral("10032"))->setChecked(true);
  editor.ChooseLogo(bad.fileName());
  EXPECT_FALSE(editor.values().logo);
  EXPECT_TRUE(editor.values().logoPath.isEmpty());

  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(dir + QStringLiteral("/logo.bmp")));
  editor.ChooseLogo(dir + QStringLiteral("/logo.bmp"));
  EXPECT_EQ(editor.values().logoPath, dir + QStringLiteral("/logo.bmp"));

  CCustomizeHeaderDialog second(300, 300, {}, nullptr);
  second.SetValues(start, true, QString());
  second.done(QDialog::Accepted);
  EXPECT_FALSE(second.values().logo);
  EXPECT_EQ(second.values().fonts[0].quality, 4) << "antialiased";
}

TEST_F(PrintPages, ColourBlocksOffAtOpeningGreyTheirOptions) {
  ASSERT_EQ(print->SetColorInfo(0), S_OK);
  CColorblockPage page;
  page.Open();
  EXPECT_FALSE(page.blocksOn());
  for (const char* id : {"4118", "4116", "4117", "10042", "10044"})
    EXPECT_FALSE(page.findChild<QWidget*>(QString::fromLatin1(id))->isEnabled()) << id;
  page.blocksBox()->click();
  EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("10044"))->isEnabled());
  char on = 0;
  print->GetColorInfo(&on);
  EXPECT_EQ(on, 1);
  page.sizeBox()->setCurrentIndex(1);
  EXPECT_DOUBLE_EQ(page.factor(), 1.5);
}

}  // namespace
}  // namespace print_pages_test
}  // namespace veyra::test
