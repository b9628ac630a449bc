// An import filter plug-in for the command's tests, on the import filter library's selector:
// it reads "*.tst" files (width, height, file screens, the line that fails or -1, every how
// many lines a line reports faulty data or 0) and writes known pixels into every line. It
// notes every call it receives in "<file>.log", one call a line.
#include <QFile>
#include <QThread>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/line_data.h"
#include "line_test_reader.h"
#include "platform/plugin_entry.h"
#include "plugins/import/readers/selector.h"

namespace veyra::import::test {
namespace {

// Makes up a picture instead of decoding one: five numbers from the file give its size, screens
// and faults, and lineTestPixel gives each pixel, so a test can work out what a line must hold.
// OnReadImportHeader fills the members that OnImportLine reads, so the header has to come first.
// The steps from construction to destruction each leave a line in the log, which shows a test
// their order. kSetup ties the extension to makeReader, and CLineTestFilter hands it to the
// library's filter class.
class CLineTestReader final : public CImportFilterBase {
 public:
  CLineTestReader(CImportFilter& owner, const QString& path) : CImportFilterBase(owner, path) {
    note(QStringLiteral("open %1").arg(file_.IsOpen() ? 1 : 0));
  }
  ~CLineTestReader() override { note(QStringLiteral("destroyed")); }

 protected:
  void OnReadImportHeader() override {
    file_.LoadValue(width_);
    file_.LoadValue(height_);
    file_.LoadValue(fileScreens_);
    file_.LoadValue(failLine_);
    file_.LoadValue(defectEvery_);
    // 4096 passes, 4097 throws, and the log of a refused file then has no "header" line.
    if (width_ == 0 || height_ == 0 || width_ > 4096 || height_ > 4096 || fileScreens_ > 16)
      VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("A test file out of range."));
    resX_ = resY_ = 2.0;
    dropKind_ = DropKind_None;
    note(QStringLiteral("header"));
  }
  void OnPreImportLines() override {
    SetUpScreens();
    CImportFilter& o = owner();
    // The three settings run together as digits: 0, 1, 0 and two existing screens start the line
    // with "pre 010 2". Both names go in through one arg call, so a %6 inside the first is not
    // replaced.
    note(QStringLiteral("pre %1%2%3 %4 %5|%6")
             .arg(int(o.combine()))
             .arg(int(o.rotate()))
             .arg(int(o.invert()))
             .arg(o.existingScreens())
             .arg(customerName_, calibrationName_));
  }
  void OnImportLine(unsigned int line, ILineData* data, unsigned int, unsigned int, short screen,
                    char* compressError) override {
    // Noted before the failure below, so the failing line is in the log too.
    note(QStringLiteral("line %1 %2 %3")
             .arg(screen)
             .arg(line)
             .arg(reinterpret_cast<quintptr>(QThread::currentThreadId())));
    if (static_cast<int>(line) == failLine_)
      VEYRA_THROW_TEXT(kLineTestFailure, QStringLiteral("The test file fails at this line."));
    VEYRA_CHECK(data->Uncompress(), data);
    for (unsigned int y = 0; y < height_; ++y) VEYRA_CHECK(data->SetPixel(y, lineTestPixel(screen, line, y)), data);
    if (defectEvery_ && line % defectEvery_ == 0) *compressError = 1;
  }
  void OnPostImportLines() override { note(QStringLiteral("post")); }
  void OnCleanUp() override {
    file_.Close();
    note(QStringLiteral("cleanup"));
  }
  bool SupportsCombine() override { return false; }
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short) override {
    // Cut to 24 bits: screen 1 gets 0x406080, and for screen 7 the product 0x1018200 becomes
    // 0x018200.
    VEYRA_CHECK(colour->SetRGBColor(0x203040u * (screen + 1u) & 0xFFFFFFu), colour);
  }
  unsigned short GetNrOfFileScreens() override { return fileScreens_; }

 private:
  // Opens and closes the log for each line, so a test can read it while the reader lives.
  void note(const QString& text) {
    QFile log(path_ + QStringLiteral(".log"));
    if (log.open(QIODevice::Append)) log.write((text + u'\n').toUtf8());
  }
  unsigned short fileScreens_ = 0;
  int failLine_ = -1;
  unsigned int defectEvery_ = 0;
};

std::unique_ptr<CImportFilterBase> makeReader(CImportFilter& owner, const QString& path,
                                              const _structImportParameters&) {
  return std::make_unique<CLineTestReader>(owner, path);
}

constexpr const char* kTst[] = {".tst"};
constexpr ReaderChoice kChoices[] = {{kTst, &makeReader}};
QString filterList() { return QStringLiteral("Test lines (*.tst)\n*.tst\n#"); }
const SelectorSetup kSetup{kChoices, &filterList};

class CLineTestFilter final : public CImportFilter {
 public:
  CLineTestFilter() : CImportFilter(kSetup) {}
};

}  // namespace
}  // namespace veyra::import::test

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::import::test::CLineTestFilter, LINE_TEST_FILTER_CLSID,
                                        "ImportTest.LineFilter.1", "ImportTest.LineFilter", "ImportFilter"))
