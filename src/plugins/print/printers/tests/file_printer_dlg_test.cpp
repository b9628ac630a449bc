// The file printers' settings dialog as a user drives it: names and folders it completes, the
// profiles it takes or refuses, and what a confirmed or refused dialog leaves in the printer
// and the settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "plugins/print/printers/error_numbers.h"
#include "plugins/print/printers/file_printer.h"
#include "plugins/print/printers/file_printer_dlg.h"
#include "testsupport/error_record.h"
#include "testsupport/printer_fixture.h"

namespace veyra::test {
namespace file_printer_dlg_test {
namespace {

using print::CFilePrinter;

TEST(FilePrinterNames, TheFileNameEndsInTifAndTheFolderInASeparator) {
  const std::pair<const char*, const char*> names[] = {
      {"page", "page.tif"}, {"page.TIF", "page.TIF"}, {"page.Tif", "page.Tif"}, {"page.tiff", "page.tiff.tif"}};
  for (const auto& [in, out] : names) EXPECT_EQ(print::tifName(QString::fromLatin1(in)), QString::fromLatin1(out));
  EXPECT_EQ(print::folderName(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
  EXPECT_EQ(print::folderName(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
  EXPECT_EQ(print::folderName(QString()), QString());
}

using FilePrinterDialog = PrinterTest;

// Each profile is offered to both kinds of file printer, since the same file can be right for one
// and refused by the other. An empty path passes for both: it means no profile, not a missing one.
TEST_F(FilePrinterDialog, EachFilePrinterTakesOnlyProfilesOfItsSpace) {
  struct Case {
    QString path;
    bool lab;
    // 0 stands for a profile that is taken.
    int error;
  } cases[] = {
      {{}, false, 0},
      {{}, true, 0},
      {QStringLiteral("/nonexistent/profile.icc"), false, print::err::ProfileMissing},
      {kGhostscriptCmyk, false, print::err::ProfileUnsuitable},
      {kGhostscriptCmyk, true, print::err::ProfileUnsuitable},
      {kColordSrgb, false, 0},
      {kColordSrgb, true, print::err::ProfileUnsuitable},
      {kGhostscriptLab, true, 0},
      {kGhostscriptLab, false, print::err::ProfileUnsuitable},
  };
  for (const Case& c : cases)
    EXPECT_EQ(errorOf([&] { print::checkFilePrinterProfile(c.path, c.lab); }), c.error)
        << c.path.toStdString() << (c.lab ? " Lab" : " RGB");
}

// The Card paper, the 150 dpi entry and the sRGB profile go into the settings before the printer
// is made, because SetPrinterInfo2 reads the settings and the dialog offers their lists. Kind 0 is
// the RGB file printer.
class FilePrinterProperties : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    ASSERT_EQ(print->AppendPaperSize(QStringLiteral("Card"), 100.0, 150.0), S_OK);
    ASSERT_EQ(print->AppendRes(150.0), S_OK);
    ASSERT_EQ(print->SetRGBProfileName(kColordSrgb), S_OK);
    printer = makeComObject<CFilePrinter>();
    ASSERT_EQ(printer->SetPrinterInfo2(0), S_OK);
  }
  // The step is registered first because ShowProperties returns only once its dialog is closed; a
  // step must therefore end with a click that closes it. The result is 1 for a confirmed dialog
  // and 2 for a cancelled one.
  int showProperties(const std::function<void(QDialog*)>& step) {
    whenModal(step);
    int status = 0;
    EXPECT_EQ(printer->ShowProperties(nullptr, &status), S_OK) << errorText(printer->identity()).toStdString();
    return status;
  }
  // Selects by the beginning of the entry's text, so whatever follows the name or number does not
  // matter. The loop runs on after a match: the last matching entry wins, and without a match the
  // selection stays as it was.
  static void choose(QDialog* d, int combo, const QString& startsWith) {
    auto* box = child<QComboBox>(d, combo);
    for (int i = 0; i < box->count(); ++i)
      if (box->itemText(i).startsWith(startsWith)) box->setCurrentIndex(i);
  }
  ComPtr<CFilePrinter> printer;
};

TEST_F(FilePrinterProperties, ConfirmedChoicesGoIntoThePrinterAndTheSettings) {
  // Two levels below the fresh folder, so confirming has to create the parent as well as the
  // folder itself.
  const QString folder = freshDir(QStringLiteral("fp-out")) + QStringLiteral("/new/deeper");
  const int status = showProperties([&](QDialog* d) {
    child<QCheckBox>(d, 21226)->setChecked(true);
    choose(d, 21235, QStringLiteral("Card"));
    choose(d, 21236, QStringLiteral("150"));
    child<QLineEdit>(d, 21222)->setText(folder);
    child<QLineEdit>(d, 21015)->setText(QStringLiteral("proof.tiff"));
    child<QCheckBox>(d, 21227)->setChecked(true);
    click(d, 1);
  });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(QDir(folder).exists());
  QString name, dir;
  ASSERT_EQ(printer->GetAdditionalInfo(&name, &dir), S_OK);
  // The typed name passes through the same completion as tifName, and the folder below gains its
  // separator.
  EXPECT_EQ(name, QStringLiteral("proof.tiff.tif"));
  EXPECT_EQ(dir, folder + u'/');
  double w = 0, h = 0;
  ASSERT_EQ(printer->GetFileSize(&w, &h), S_OK);
  // The printer tells its page in tenths of a millimetre, so the 100 x 150 mm Card reads 1000 x
  // 1500. The settings further down keep plain millimetres.
  EXPECT_DOUBLE_EQ(w, 1000.0);
  EXPECT_DOUBLE_EQ(h, 1500.0);
  ASSERT_EQ(printer->GetResolutionDbDPI(&w, &h), S_OK);
  EXPECT_EQ(w, 150.0);
  double stored = 0;
  ASSERT_EQ(print->GetPaperWidth(&stored), S_OK);
  EXPECT_EQ(stored, 100.0);
  ASSERT_EQ(print->GetRes(&stored), S_OK);
  EXPECT_EQ(stored, 150.0);
  QString text;
  ASSERT_EQ(print->GetFileName(&text), S_OK);
  EXPECT_EQ(text, QStringLiteral("proof.tiff.tif"));
  char compressed = 0;
  ASSERT_EQ(print->GetCompress(&compressed), S_OK);
  EXPECT_EQ(compressed, 1);
}

// A refused profile stores nothing: neither the settings nor the printer change, and the
// next file printer made from the settings does not print through it.
TEST_F(FilePrinterProperties, ARefusedProfileLeavesEverythingAsItWas) {
  // A name unlike the one typed below, so that a partly stored dialog would show.
  ASSERT_EQ(print->SetFileName(QStringLiteral("kept.tif")), S_OK);
  const int status = showProperties([&](QDialog* d) {
    child<QLineEdit>(d, 21016)->setText(kGhostscriptCmyk);
    // A valid change beside the bad profile: it must not be stored either.
    child<QLineEdit>(d, 21015)->setText(QStringLiteral("other"));
    click(d, 1);
    // The refused confirmation leaves the dialog open, so a second click has to cancel it; that is
    // why the status is 2 and not 1.
    EXPECT_TRUE(d->isVisible());
    click(d, 2);
  });
  EXPECT_EQ(status, 2);
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("error")), std::vector<int>{print::err::ProfileUnsuitable});
  QString text;
  ASSERT_EQ(print->GetRGBProfileName(&text), S_OK);
  EXPECT_EQ(text, kColordSrgb);
  ASSERT_EQ(print->GetFileName(&text), S_OK);
  EXPECT_EQ(text, QStringLiteral("kept.tif"));
  // A printer made afresh reads the settings again, so it would reveal a refused profile that had
  // reached them.
  const ComPtr<CFilePrinter> next = makeComObject<CFilePrinter>();
  ASSERT_EQ(next->SetPrinterInfo2(0), S_OK);
  ASSERT_EQ(next->GetICMPath(&text), S_OK);
  EXPECT_EQ(text, kColordSrgb);
}

TEST_F(FilePrinterProperties, NoPaperChosenStoresA4AndAnEmptyProfileTurnsICCOff) {
  const int status = showProperties([&](QDialog* d) {
    // Index -1 leaves a combo box without a current entry.
    child<QComboBox>(d, 21235)->setCurrentIndex(-1);
    child<QComboBox>(d, 21236)->setCurrentIndex(-1);
    child<QLineEdit>(d, 21016)->clear();
    click(d, 1);
  });
  EXPECT_EQ(status, 1);
  double w = 0, h = 0;
  ASSERT_EQ(print->GetPaperWidth(&w), S_OK);
  ASSERT_EQ(print->GetPaperHeight(&h), S_OK);
  // Without a choice the stored page is 210 x 297 mm, and the resolution below falls back to 300
  // dpi.
  EXPECT_EQ(w, 210.0);
  EXPECT_EQ(h, 297.0);
  ASSERT_EQ(print->GetRes(&w), S_OK);
  EXPECT_EQ(w, 300.0);
  // Starts at the opposite of the expected value, so the 0 must come from the printer.
  char use = 1;
  ASSERT_EQ(printer->GetUseICC(&use), S_OK);
  EXPECT_EQ(use, 0);
}

TEST_F(FilePrinterProperties, InSpecialPreviewThePaperSizeSwitchIsFixed) {
  // Set before the dialog opens, since the switch is looked at as soon as it is shown.
  ASSERT_EQ(printer->SetSpecialPreview(1), S_OK);
  showProperties([&](QDialog* d) {
    EXPECT_FALSE(child<QCheckBox>(d, 21226)->isEnabled());
    click(d, 2);
  });
}

}  // namespace
}  // namespace file_printer_dlg_test
}  // namespace veyra::test
