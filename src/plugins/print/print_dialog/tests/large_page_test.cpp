// A file printer's page as the print writes it: its pixels from the printer's size and
// resolution, the room its page file and TIFF take, and the refusal where a disk lacks it.
#include <gtest/gtest.h>

#include "framework/interfaces/printer_mgr.h"
#include "platform/com_object.h"
#include "plugins/print/print_dialog/large_page.h"

namespace veyra::test {
namespace large_page_test {
namespace {

using print::PageNeeds;

// The page of a file printer: tenths of a millimetre, dots per inch and its folder.
class PagePrinter : public ComObject<PagePrinter, IPrinter> {
 public:
  HRESULT GetFileSize(double* w, double* h) override { return *w = 40000, *h = 20000, S_OK; }
  HRESULT GetResolutionDbDPI(double* x, double* y) override { return *x = 300, *y = 150, S_OK; }
  HRESULT GetAdditionalInfo(QString* name, QString* folder) override {
    *name = QStringLiteral("Print.tif");
    *folder = QStringLiteral("/prints");
    return S_OK;
  }
};

TEST(LargePage, ThePagesPixelsAndBytesFollowThePrintersSizeAndResolution) {
  const ComPtr<PagePrinter> printer = makeComObject<PagePrinter>();
  const PageNeeds n = print::FilePrinterPageNeeds(printer.Get(), QStringLiteral("/cache"));
  EXPECT_EQ(n.width, 47245u);  // 4 m at 300 dpi, a part pixel counted
  EXPECT_EQ(n.height, 11812u);
  EXPECT_EQ(n.pageBytes, 47245ull * 11812 * 4) << "in 64 bits";
  EXPECT_EQ(n.tiffBytes, 47245ull * 11812 * 3);
  EXPECT_EQ(n.pageFolder, QStringLiteral("/cache"));
  EXPECT_EQ(n.tiffFolder, QStringLiteral("/prints"));
  EXPECT_EQ(
      print::LargePageQuestion(n),
      QStringLiteral("The page is 47245 x 11812 pixels: its page file takes 2.3 GB in /cache while it prints, and "
                     "its TIFF up to 1.7 GB in /prints.\nPrint it?"));
}

// A disk that both folders share must hold both files; room that cannot be told refuses nothing.
TEST(LargePage, APrintIsRefusedOnlyWhereADiskCannotHoldItsFiles) {
  PageNeeds n;
  n.width = n.height = 47000;
  n.pageBytes = 8836000000ull;
  n.tiffBytes = 6627000000ull;
  n.pageFolder = QStringLiteral("/cache");
  n.tiffFolder = QStringLiteral("/prints");
  constexpr std::int64_t kGB = 1000000000;
  struct Case {
    std::int64_t cacheFree, printsFree;
    bool shared;
    const char* refusal;
  } cases[] = {
      {20 * kGB, 20 * kGB, false, ""},
      {20 * kGB, 20 * kGB, true, ""},
      {9 * kGB, 9 * kGB, false, ""},
      {9 * kGB, 9 * kGB, true,
       "The page of 47000 x 47000 pixels needs 15.5 GB in /cache, which has 9.0 GB free. Nothing is printed."},
      {8 * kGB, 20 * kGB, false,
       "The page of 47000 x 47000 pixels needs 8.9 GB in /cache, which has 8.0 GB free. Nothing is printed."},
      {20 * kGB, 6 * kGB, false,
       "The page of 47000 x 47000 pixels needs 6.7 GB in /prints, which has 6.0 GB free. Nothing is printed."},
      {-1, -1, true, ""},
  };
  for (const Case& c : cases) {
    const QString refusal = print::SpaceShortfall(
        n, [&](const QString& f) { return f == n.pageFolder ? c.cacheFree : c.printsFree; },
        [&](const QString&, const QString&) { return c.shared; });
    EXPECT_EQ(refusal, QString::fromLatin1(c.refusal)) << c.cacheFree << " " << c.printsFree << " " << c.shared;
  }
}

// In thousands of bytes, as the folders show them: binary gigabytes told 8.8 GB for a page
// that took 9.4 GB of the folders.
TEST(LargePage, SizesReadAsTheFoldersShowThem) {
  EXPECT_EQ(print::ByteSize(61000000ull), QStringLiteral("61 MB"));
  EXPECT_EQ(print::ByteSize(999000000ull), QStringLiteral("999 MB"));
  EXPECT_EQ(print::ByteSize(1000000000ull), QStringLiteral("1.0 GB"));
  EXPECT_EQ(print::ByteSize(1ull << 30), QStringLiteral("1.1 GB"));
  EXPECT_EQ(print::ByteSize(9400000000ull), QStringLiteral("9.4 GB"));
}

}  // namespace
}  // namespace large_page_test
}  // namespace veyra::test
