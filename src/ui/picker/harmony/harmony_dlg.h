#pragma once
// The colour harmony dialog: 2, 3, 4 or 6 markers at equal angles on a colour wheel, a
// brightness bar beside it, and a list of colour items with the colours under the markers.
// Dragging a marker turns the set; the selected item's colour goes to the colour picker's
// pick target. Modeless, created once and then shown and hidden; UI thread only.
#include <QImage>
#include <QRect>
#include <vector>

#include "harmony_rules.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"
#include "ui/picker/colour_rules.h"

class QCheckBox;
class QComboBox;
struct ICustomHarrowgateCtrl;
struct IColoringModifyItem;

namespace veyra::picker::harmony {

inline constexpr int kHarmonyDialog = 16990;
inline constexpr int kCountId = 16991;
inline constexpr int kHandOnId = 16993;
inline constexpr int kAtOnceId = 16995;
inline constexpr int kListId = 16996;
inline constexpr int kOkId = 1007;
inline constexpr int kCancelId = 1008;
inline constexpr int kCopyId = 21096;
inline constexpr int kHarmonyHelp = 1741;
inline constexpr int kItemColourChanged = 2004;

// Where the last paint put the wheel and the bar.
struct HarmonyLayout {
  QRect frame, wheel, bar;
};

class CHarmonyDlg : public dialogs::CVeyraCenteredDialog {
 public:
  explicit CHarmonyDlg(QWidget* parent);
  ~CHarmonyDlg() override;

  int count() const { return count_; }
  int brightness() const { return brightness_; }
  const Angles& angles() const { return angles_; }
  int baseIndex() const { return base_; }
  int selectedItem() const { return selected_; }
  const HarmonyLayout& layout() const { return layout_; }
  // The drawn client area of the last paint.
  const QImage& picture() const { return picture_; }
  // List row i (from 0), null past the rows, and its first colour.
  IColoringModifyItem* rowAt(int i) const;
  Xyz itemColour(int i) const;

  void setCount(int entry);
  void selectItem(int index);
  void handOn();
  // The colour of item n (1-based) changed: the markers move to it.
  void matchItem(int n);
  void redraw();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;
  void accept() override;
  void reject() override;

 private:
  void build();
  QWidget* makeList();
  void fillList();
  void clearList();
  void copyFirstToThird();
  void computeLayout();
  void drawAll();
  void drawWheel(QImage& image) const;
  void drawMarkers(QImage& image);
  void drawBar(QImage& image) const;
  void moveBrightness(int y);
  void moveMarker(QPoint p);
  void setItemColour(int i, const Xyz& xyz);

  int brightness_ = 100;
  int count_ = 2;
  Angles angles_{};
  int base_ = 0;
  int selected_ = 0;
  bool draggingBrightness_ = false;
  bool draggingMarker_ = false;
  HarmonyLayout layout_;
  QImage picture_;
  QComboBox* countBox_ = nullptr;
  QCheckBox* atOnce_ = nullptr;
  ICustomHarrowgateCtrl* list_ = nullptr;
};

}  // namespace veyra::picker::harmony
