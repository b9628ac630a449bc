// The manager without queues and the two file printers: numbering, the cache, their settings
// from the print settings, sizes in both orientations, copies and refusals.
#include <gtest/gtest.h>

#include <QDir>

#include "framework/interfaces/observer.h"
#include "plugins/print/printers/error_numbers.h"
#include "plugins/print/printers/file_printer.h"
#include "plugins/print/printers/printer_mgr.h"
#include "testsupport/error_record.h"
#include "testsupport/printer_fixture.h"
#include "testsupport/scratch_server.h"

namespace veyra::test {
namespace file_printer_test {
namespace {

using print::CPrinterMgr;

class NoQueues : public PrinterTest {
 protected:
  // Set once for the suite, before the first SetUp lists the printers, so that the queues of the
  // machine running the tests cannot change the numbering.
  static void SetUpTestSuite() {
    // Nothing listens there: CUPS lists no queue.
    qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(freeLoopbackPort()).toLatin1());
  }
  void SetUp() override {
    PrinterTest::SetUp();
    mgr = makeComObject<CPrinterMgr>();
    unsigned int n = 0;
    ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
    // Only the two file printers are left: 0 is the RGB one and 1 the Lab one, which the tests
    // below rely on.
    ASSERT_EQ(n, 2u);
  }
  // Hands out a reference of its own, so the object lives on in the caller's hands after the
  // manager loads again. A failure is an EXPECT because ASSERT cannot be used in a function that
  // returns a value; the pointer is then null.
  ComPtr<IPrinter> printer(unsigned int nr) {
    ComPtr<IPrinter> p;
    EXPECT_EQ(mgr->GetPrinterObj(nr, p.ReleaseAndGetAddressOf()), S_OK);
    return p;
  }
  ComPtr<CPrinterMgr> mgr;
};

// An observer that counts only the last-used-printer events and lets the others pass. Its address
// serves as its ID, which no other living object shares.
class EventCount : public ComObject<EventCount, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    if (e == ObserverEvent_LastUsedPrinterChanged) ++lastUsed;
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  int lastUsed = 0;
};

TEST_F(NoQueues, NumbersTheTwoFilePrintersAndKeepsEachObjectUntilTheNextLoad) {
  QString name;
  ASSERT_EQ(printer(0)->GetName(&name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Print to Tiff RGB"));
  ASSERT_EQ(printer(1)->GetName(&name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Print to Tiff Lab"));
  ComPtr<IPrinter> none;
  // One past the last number: the call fails, records its error on the manager and leaves the
  // pointer null.
  EXPECT_EQ(mgr->GetPrinterObj(2, none.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(errorNumber(mgr->identity()), print::err::OutOfRange);
  EXPECT_FALSE(none);

  // Held through the reload below, so the new object cannot be given the old one's address and the
  // comparison of pointers stays meaningful.
  const ComPtr<IPrinter> first = printer(1);
  EXPECT_EQ(printer(1).Get(), first.Get());
  unsigned int n = 0;
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  EXPECT_NE(printer(1).Get(), first.Get());
  // The old object still works for whoever holds it.
  ASSERT_EQ(first->GetName(&name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Print to Tiff Lab"));
  unsigned int def = 0;
  EXPECT_EQ(mgr->FindDefaultPrinter(none.ReleaseAndGetAddressOf(), &def), E_FAIL);
  // With no queue there is no default, and the number comes back as the count of printers, 2,
  // which is one past the last valid number.
  EXPECT_EQ(def, 2u);
}

TEST_F(NoQueues, TheLastUsedPrinterIsToldEveryTimeItIsSet) {
  const ComPtr<EventCount> sink = makeComObject<EventCount>();
  ASSERT_EQ(mgr->AddObserver(sink.Get()), S_OK);
  int last = 0;
  ASSERT_EQ(mgr->GetLastUsedPrinter(&last), S_OK);
  // -1 means that no printer has been used yet.
  EXPECT_EQ(last, -1);
  ASSERT_EQ(mgr->SetLastUsedPrinter(1), S_OK);
  // The same number once more: observers are told of each call, not only of a change, so the count
  // reaches 2.
  ASSERT_EQ(mgr->SetLastUsedPrinter(1), S_OK);
  EXPECT_EQ(sink->lastUsed, 2);
  ASSERT_EQ(mgr->GetLastUsedPrinter(&last), S_OK);
  EXPECT_EQ(last, 1);
  // The manager belongs to the fixture and outlives this local sink, so the sink is taken off
  // before it goes.
  mgr->RemoveObserver(sink.Get());
}

// Without profiles in the settings the RGB printer prints through the shipped sRGB and the
// Lab printer has ICC off.
TEST_F(NoQueues, FilePrintersTakeTheirProfilesFromTheSettings) {
  struct Case {
    QString rgbSetting, labSetting, rgbPath, labPath;
    char rgbUse, labUse;
  } cases[] = {
      {{}, {}, dataDir + QStringLiteral("/sRGB.icm"), {}, 1, 0},
      {kColordSrgb, kGhostscriptLab, kColordSrgb, kGhostscriptLab, 1, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(print->SetRGBProfileName(c.rgbSetting), S_OK);
    ASSERT_EQ(print->SetLabProfileName(c.labSetting), S_OK);
    unsigned int n = 0;
    // The printers read the settings when they are set up and are kept until the next load, so
    // each row needs a new load to take effect.
    ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
    QString path;
    // Neither 0 nor 1, so a call that left the flag untouched would fail the comparison.
    char use = 9;
    ASSERT_EQ(printer(0)->GetICMPath(&path), S_OK);
    EXPECT_EQ(path, c.rgbPath);
    ASSERT_EQ(printer(0)->GetUseICC(&use), S_OK);
    EXPECT_EQ(use, c.rgbUse);
    ASSERT_EQ(printer(1)->GetICMPath(&path), S_OK);
    EXPECT_EQ(path, c.labPath);
    // Comparing two QStrings treats null and empty as equal, so whether the path is null is
    // checked separately.
    EXPECT_EQ(path.isNull(), c.labPath.isNull());
    ASSERT_EQ(printer(1)->GetUseICC(&use), S_OK);
    EXPECT_EQ(use, c.labUse);
    char lab = 9;
    ASSERT_EQ(printer(1)->IsLab(&lab), S_OK);
    EXPECT_EQ(lab, 1);
  }
}

// Outside special preview the sizes are the ones set on the printer; in special preview they come
// from the paper and resolution of the settings. Orientation 2 swaps width and height in either
// case.
TEST_F(NoQueues, SizesFollowTheOrientationAndSpecialPreviewTakesTheSettingsPaper) {
  ASSERT_EQ(print->SetPaperWidth(100.0), S_OK);
  ASSERT_EQ(print->SetPaperHeight(150.0), S_OK);
  // 254 dpi is 10 dots to the millimetre, so the 100 x 150 mm paper has 1000 x 1500 pixels, the
  // same figures as its size in tenths of a millimetre.
  ASSERT_EQ(print->SetRes(254.0), S_OK);
  unsigned int n = 0;
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  const ComPtr<IPrinter> p = printer(0);
  // Set in millimetres but read back in tenths: 210 x 297 is told as 2100 x 2970.
  ASSERT_EQ(p->SetFileSize(210.0, 297.0), S_OK);
  ASSERT_EQ(p->SetFilePixel(2100, 2970), S_OK);
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(p->GetDevMode(&mode), S_OK);
  ASSERT_TRUE(mode);
  // w and h are tenths of a millimetre, pw and ph pixels, inchW and inchH the printable area in
  // inches.
  struct Case {
    short orientation;
    char preview;
    double w, h;
    unsigned int pw, ph;
    double inchW, inchH;
  } cases[] = {
      {1, 0, 2100, 2970, 2100, 2970, 210 / 25.4, 297 / 25.4},
      {2, 0, 2970, 2100, 2970, 2100, 297 / 25.4, 210 / 25.4},
      {1, 1, 1000, 1500, 1000, 1500, 100 / 25.4, 150 / 25.4},
      {2, 1, 1500, 1000, 1500, 1000, 150 / 25.4, 100 / 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " preview " << int(c.preview));
    // The mode points at the printer's own settings, not at a copy, so writing here turns the page
    // for the calls that follow.
    mode->orientation = c.orientation;
    ASSERT_EQ(p->SetSpecialPreview(c.preview), S_OK);
    // The offsets start at 1 so that the expected zeros must have been written by the printer.
    double w = 0, h = 0, x = 1, y = 1;
    ASSERT_EQ(p->GetFileSize(&w, &h), S_OK);
    EXPECT_DOUBLE_EQ(w, c.w);
    EXPECT_DOUBLE_EQ(h, c.h);
    unsigned int pw = 0, ph = 0;
    ASSERT_EQ(p->GetFilePixel(&pw, &ph), S_OK);
    EXPECT_EQ(pw, c.pw);
    EXPECT_EQ(ph, c.ph);
    ASSERT_EQ(p->GetPrintableAreaInfo(&x, &y, &w, &h), S_OK);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_DOUBLE_EQ(w, c.inchW);
    EXPECT_DOUBLE_EQ(h, c.inchH);
  }
}

// Until the user names the file, each file printer has a name of its own: both wrote the
// settings' one default into the one folder. A name the user gave is both printers'.
TEST_F(NoQueues, EachFilePrinterHasItsOwnDefaultFileName) {
  ASSERT_EQ(print->SetDir(QStringLiteral("/out/")), S_OK);
  ASSERT_EQ(print->SetFileName(QStringLiteral("PrintToTiff.tif")), S_OK);
  unsigned int n = 0;
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  QString rgb, lab;
  // A file printer gives its whole output path as its paper name, which makes the folder and file
  // name visible here.
  ASSERT_EQ(printer(0)->GetPaperName(kCurrentPaper, &rgb), S_OK);
  ASSERT_EQ(printer(1)->GetPaperName(kCurrentPaper, &lab), S_OK);
  EXPECT_EQ(rgb, QStringLiteral("/out/PrintToTiff.tif"));
  // Lab goes in before the suffix, and only while the settings hold the default name; proof.tif
  // below is left alone.
  EXPECT_EQ(lab, QStringLiteral("/out/PrintToTiffLab.tif"));
  ASSERT_EQ(print->SetFileName(QStringLiteral("proof.tif")), S_OK);
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  ASSERT_EQ(printer(1)->GetPaperName(kCurrentPaper, &lab), S_OK);
  EXPECT_EQ(lab, QStringLiteral("/out/proof.tif"));
}

TEST_F(NoQueues, AFilePrinterOfAnotherKindIsRefusedAndCopiesTakeAllButThePage) {
  const ComPtr<print::CFilePrinter> odd = makeComObject<print::CFilePrinter>();
  // Only kinds 0 and 1 exist, so 2 is the first number refused.
  EXPECT_EQ(odd->SetPrinterInfo2(2), E_FAIL);
  EXPECT_EQ(errorNumber(odd->identity()), print::err::FilePrinterKind);

  ASSERT_EQ(print->SetDir(QStringLiteral("/out/")), S_OK);
  ASSERT_EQ(print->SetFileName(QStringLiteral("page.tif")), S_OK);
  ASSERT_EQ(print->SetCompress(1), S_OK);
  unsigned int n = 0;
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  const ComPtr<IPrinter> lab = printer(1);
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(lab->GetDevMode(&mode), S_OK);
  mode->orientation = 2;
  // Set as 300 x 200 but read back below as 200 x 300, because the orientation is already
  // landscape and swaps the sides on reading.
  ASSERT_EQ(lab->SetFilePixel(300, 200), S_OK);
  ASSERT_EQ(lab->SetFileSize(50.0, 60.0), S_OK);
  char changed = 0;
  ASSERT_EQ(lab->SetResolutionDPI(600, 600, &changed), S_OK);
  EXPECT_EQ(changed, 1);
  // The flag tells a real change only: asking for the resolution already in force gives 0.
  ASSERT_EQ(lab->SetResolutionDPI(600, 600, &changed), S_OK);
  EXPECT_EQ(changed, 0);

  const ComPtr<print::CFilePrinter> copy = makeComObject<print::CFilePrinter>();
  // The copy has not been through SetPrinterInfo2, so its kind, names and flags checked below can
  // only come from the original.
  ASSERT_EQ(copy->CopyFrom(lab.Get()), S_OK);
  QString name, file, folder;
  ASSERT_EQ(copy->GetName(&name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Print to Tiff Lab"));
  ASSERT_EQ(copy->GetAdditionalInfo(&file, &folder), S_OK);
  EXPECT_EQ(file, QStringLiteral("page.tif"));
  EXPECT_EQ(folder, QStringLiteral("/out/"));
  // The paper number plays no part for a file printer: 7 gives the output path just as the current
  // paper does.
  ASSERT_EQ(copy->GetPaperName(7, &name), S_OK);
  EXPECT_EQ(name, QStringLiteral("/out/page.tif"));
  char flag = 0;
  ASSERT_EQ(copy->IsCompressed(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  short orientation = 0;
  ASSERT_EQ(copy->GetOrientation(&orientation), S_OK);
  EXPECT_EQ(orientation, 2);
  // The copy's landscape page has the original's pixels, not those turned once more.
  unsigned int w = 0, h = 0, originalW = 0, originalH = 0;
  ASSERT_EQ(lab->GetFilePixel(&originalW, &originalH), S_OK);
  ASSERT_EQ(copy->GetFilePixel(&w, &h), S_OK);
  EXPECT_EQ(w, 200u);
  EXPECT_EQ(h, 300u);
  EXPECT_EQ(w, originalW);
  EXPECT_EQ(h, originalH);
  double dx = 0, dy = 0, mmW = 0, mmH = 0;
  ASSERT_EQ(copy->GetResolutionDbDPI(&dx, &dy), S_OK);
  EXPECT_EQ(dx, 600.0);
  // The page size is not copied: the copy keeps its own default page.
  ASSERT_EQ(copy->GetFileSize(&mmW, &mmH), S_OK);
  // The copy's default page of 210 x 297 mm, turned by the copied landscape orientation and told
  // in tenths. Had the original's 50 x 60 mm come along, this would read 600 x 500.
  EXPECT_DOUBLE_EQ(mmW, 2970.0);
  EXPECT_DOUBLE_EQ(mmH, 2100.0);
  QString driver;
  ASSERT_EQ(copy->GetDriver(&driver), S_OK);
  EXPECT_TRUE(driver.endsWith(QStringLiteral("/veyra-pellacor"))) << driver.toStdString();
}

}  // namespace
}  // namespace file_printer_test
}  // namespace veyra::test
