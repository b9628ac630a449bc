#pragma once
// The row of one screen's colour (kind 7): a swatch of one colour or of the screen's shades
// with the screen's name, an optional check control, focus frame and colour-picker mark. It
// takes colours from the colour picker, drops of screens, pictures, colours, single colours
// and colour-book entries, and is dragged as "CF_VEYRACOLORITEM". Without a design the row
// holds a colour of its own.
#include <QPixmap>
#include <array>
#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/rollshelf_items.h"
#include "item.h"

class QCheckBox;

namespace veyra::controls::flipmore {
class CFlipmoreCtrl;
}

namespace veyra::items {

// The row's notifications to its notify window (ControlMessageEvent numbers).
namespace color_msg {
inline constexpr int RightPress = 1565;     // colour under the cursor, screen
inline constexpr int FocusChanged = 1566;   // item id, 1
inline constexpr int CheckChanged = 1567;   // item id, state
inline constexpr int LeftPress = 1568;      // item id, screen
inline constexpr int LeftRelease = 1569;    // item id, screen
inline constexpr int DoubleClick = 1570;    // item id, screen
inline constexpr int ColourChanged = 1571;  // item id, 0
}  // namespace color_msg

class CColorItem : public CItem, public IColorItem, public IColorPickTarget {
 public:
  struct Options {
    short screen = 0;
    int model = -1, package = 0;
    IPattern* design = nullptr;
    bool hasCheck = false, showFocusFrame = false;
    unsigned char option = 0;
    QPixmap first, second;  // both given: the check control is a toggle with these pictures
  };
  CColorItem(int height, QWidget* notify, const Options& o);
  ~CColorItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT MoveItem(int x, int y, int w, int h) override;

  // IColorItem
  HRESULT SetScreenNr(short screen) override;
  HRESULT GetScreenNr(short* out) override;
  HRESULT SetCheckVisible(long visible) override;
  HRESULT GetCheckVisible(long* out) override;
  HRESULT SetHasCheckControl(unsigned char has) override;
  HRESULT GetHasCheckControl(unsigned char* out) override;
  HRESULT SetCheckState(long state) override;
  HRESULT GetCheckState(long* out) override;
  HRESULT SetFocused(long focused) override;
  HRESULT GetFocused(long* out) override;
  HRESULT SetShowFocusFrame(unsigned char show) override;
  HRESULT UpdateShades() override;
  HRESULT SetShadeColors(unsigned short count, const unsigned int* colours) override;
  HRESULT SetXYZ(float x, float y, float z) override;
  HRESULT GetXYZ(float* x, float* y, float* z) override;
  HRESULT SetColorKey(const _ItemColorKey& key) override;
  HRESULT GetColorKey(_ItemColorKey* out) override;
  HRESULT SetPickerMarkShown(long shown) override;
  HRESULT GetShadeCount(int* out) override;
  HRESULT SetShadeCount(int count) override;
  HRESULT IsPickTarget(long* out) override;
  HRESULT SetPickTarget(long target) override;

  // IColorPickTarget
  HRESULT SetColor(unsigned long colour) override;
  HRESULT GetColor(unsigned long* out) override;
  HRESULT SetColorPickerFocus(char focus) override;
  HRESULT SetColorXYZ(float x, float y, float z, const QString& name, const QString& book, long property) override;
  HRESULT GetColorXYZ(float* x, float* y, float* z, QString* name, QString* book, long* property) override;

  // The shade under x (relative to the row) as the move and the right press find it.
  int shadeAt(int x, bool rounded) const;
  QRect swatch() const { return swatch_; }
  const std::vector<unsigned int>& shades() const { return shades_; }
  unsigned int singleColour() const { return single_; }
  bool multiShade() const { return multi_; }
  QString name() const { return name_; }
  bool pickerActive() const { return pickerActive_; }
  QWidget* checkControl() const;

 protected:
  void onInitItem() override;
  void onSetDataObject(QMimeData* data) override;
  void onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) override;
  void onReleaseAllComPointer() override;

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void computeColours();
  void coloursFromDesign();
  void coloursFromOwn();
  void shadesFrom(unsigned int colour);
  void layOut();
  unsigned int contrastSource() const;
  void colourChangedByUser();
  void takeOwnColour(float x, float y, float z, const _ItemColorKey& key, bool notify);
  void createCheckControl();
  void checkClicked(long state);
  void togglePicker(bool doubleClick);
  void setListColorFocus(short id);
  bool listHasColorFocus() const;
  ComPtr<IBaseColor> colourOfScreen() const;
  void writeColour(float x, float y, float z);
  void draggedXYZ(float* xyz) const;

  int model_, package_;
  short screen_;
  bool laidOut_ = false;
  QWidget* check_ = nullptr;
  QPixmap first_, second_;
  QRect checkRect_, swatch_;
  bool colourShown_ = true;
  unsigned int single_ = 0;
  std::vector<unsigned int> shades_;
  bool multi_ = false;
  QString name_;
  unsigned int underCursor_ = 0;
  int underIndex_ = 0;
  bool hasCheck_, checkVisible_ = true;
  long checkState_ = 0;
  bool showFocusFrame_, focused_ = false;
  bool pickerMark_ = false, pickerActive_ = false;
  int designlessShades_ = 256;
  bool acceptsPickerFocus_ = true;
  std::array<float, 3> ownXYZ_{};
  _ItemColorKey ownKey_;
};

}  // namespace veyra::items
