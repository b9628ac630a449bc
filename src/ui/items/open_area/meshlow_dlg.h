#pragma once
// The open-area window: the screens of the design's current package, one colour and text row
// each in the colorway's order, with each screen's pixel count or share and its open area;
// the shares of the design that get ink and that any screen covers; the minimum dot check and
// the scan. A modeless tool window of the main window; closing hides it and lets the display
// stop observing.
#include <QPointer>
#include <cstdint>
#include <vector>

#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"
#include "ui/items/open_area/scan_progress_dlg.h"

class QCheckBox;
class QLabel;
class QPushButton;
struct IColorTextItem;
struct ICustomHarrowgateCtrl;
struct IMeshlowDisplay;
struct IPattern;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::open_area {

// The shown number of a count: in percent mode count × 100000 / total rounded (halves up),
// shown by the row in thousandths; in count mode the count itself.
std::uint64_t shownNumber(std::uint64_t count, std::uint64_t total, bool percent);
// A share of the design for the two fields: 100 only when part equals total.
double fieldShare(std::uint64_t part, std::uint64_t total);

class CMeshlowDlg : public dialogs::CVeyraCenteredResizingDialog {
 public:
  static constexpr int kTemplate = 17000, kHelpTopic = 1756;

  // design null: error 4551. The owner is not held (it holds the window).
  CMeshlowDlg(IMeshlowDisplay* owner, QWidget* parent, IPattern* design);
  ~CMeshlowDlg() override;

  // What the display asks of its window.
  void rebuildList();
  void addItemForScreen(short screen, int position);  // -1: at the end
  void removeItemOfScreen(short screen);
  void refreshItemOfScreen(short screen);
  void emptyList();
  void releaseDesign();
  // The design the window shows from now on (the display's, which may have been replaced).
  void setDesign(IPattern* design);

  // The scan of button 16999; the count display switch of label 17007.
  void scan();
  void switchCountDisplay();
  // Close (control 2) and the close box: the list emptied, observing stopped, the window hidden.
  void closeWindow();

  // For the window's tests.
  int itemCount() const;
  IColorTextItem* itemAt(int position) const;
  bool percentMode() const { return percent_; }
  double inkCoverage() const;
  double coveredArea() const;
  QCheckBox* minimumDotCheck() const { return minimumDot_; }
  QPushButton* computeButton() const { return compute_; }
  QLabel* countLabel() const { return countLabel_; }
  std::uint64_t pixelCount(unsigned short screen) const;
  // The progress window of a running scan (null otherwise).
  CScanProgressDlg* progressWindow() const { return progress_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Escape closes as Close does.
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void build();
  QWidget* makeList();
  std::uint64_t designPixels() const;
  void sizeTables(std::size_t n);
  void showScreen(IColorTextItem* row, unsigned short screen, std::uint64_t total);
  void runScan();

  IMeshlowDisplay* owner_;
  ComPtr<IPattern> design_;
  ICustomHarrowgateCtrl* list_ = nullptr;
  widgets::CVeyraEdit* inkCoverage_ = nullptr;
  widgets::CVeyraEdit* coveredArea_ = nullptr;
  QCheckBox* minimumDot_ = nullptr;
  QPushButton* compute_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QPointer<CScanProgressDlg> progress_;
  bool percent_ = true;
  bool minimumDotOn_ = false;
  std::vector<std::uint64_t> counts_;
  std::vector<double> sums_;
};

}  // namespace veyra::open_area
