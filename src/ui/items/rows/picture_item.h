#pragma once
// The row of one package's picture (kind 5): an optional edit toggle, a main toggle, the
// picture's name with "C" (compressed) and "V" (virtual) and an optional colour field. It
// tells its notify window of clicks, toggles, colour changes and the C and Delete keys, and
// is dragged as "CF_VEYRAPICTUREITEM"; it takes no drop of its own. QueryInterface answers
// IPictureItem only.
#include "framework/interfaces/rollshelf_items.h"
#include "item.h"

namespace veyra::controls::flipmore {
class CFlipmoreCtrl;
}
namespace veyra::controls::huemark {
class CSingleColorCtrl;
}

namespace veyra::items {

// The row's messages to its notify window (ControlMessageEvent numbers).
namespace picture_msg {
inline constexpr int EditPress = 1544;      // edit state, 0
inline constexpr int EditChanged = 1545;    // new state, 0
inline constexpr int MainPress = 1547;      // main state, 0
inline constexpr int MainChanged = 1548;    // new state, 0
inline constexpr int RightPress = 1550;     // 0, 0
inline constexpr int DoubleClick = 1551;    // 0, 0 (in the name area)
inline constexpr int LeftPress = 1552;      // 1, 0
inline constexpr int CompressKey = 1553;    // new flag, 0
inline constexpr int ColourChanged = 1554;  // the field's colour, 0
inline constexpr int ColourFocus = 1555;    // focus, 0
inline constexpr int DeleteKey = 1475;      // 0, pointer to {kind 5, five zeros}
}  // namespace picture_msg

class CPictureItem : public CItem, public IPictureItem {
 public:
  CPictureItem(int height, QWidget* notify, int callerValue, int package, IPattern* design, unsigned char option,
               bool hasEditToggle);
  ~CPictureItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MoveItem(int x, int y, int w, int h) override;
  HRESULT SetEnableItem(long enable) override;
  HRESULT SetAddDisplayMode(long mode) override;

  HRESULT SetMainState(long state) override;
  HRESULT GetMainState(long* out) override;
  HRESULT SetMainDisabled(long disabled) override;
  HRESULT GetMainDisabled(long* out) override;
  HRESULT SetEditState(long state) override;
  HRESULT GetEditState(long* out) override;
  HRESULT SetEditDisabled(long disabled) override;
  HRESULT GetEditDisabled(long* out) override;
  HRESULT SetSelected(long selected) override;
  HRESULT GetSelected(long* out) override;
  HRESULT SetCompressed(long compressed) override;
  HRESULT GetCompressed(long* out) override;
  HRESULT SetPictureName(const QString& name) override;
  HRESULT GetPictureName(QString* out) override;
  HRESULT SetShowColor(long show) override;
  HRESULT GetShowColor(long* out) override;
  HRESULT GetEditToggleRect(QRect* out) override;
  HRESULT GetMainToggleRect(QRect* out) override;
  HRESULT SetColor(unsigned long colour) override;
  HRESULT GetColor(unsigned long* out) override;
  HRESULT SetFrame(long frame) override;
  HRESULT SetFocusOnMouseMove(long on) override;
  HRESULT SetColorFocus(long focus) override;
  HRESULT GetColorFocus(long* out) override;
  HRESULT SetToolTip(const QString& tip) override;
  HRESULT SetPackageNr(int package) override;
  HRESULT GetPackageNr(int* out) override;

  controls::flipmore::CFlipmoreCtrl* editToggle() const { return edit_; }
  controls::flipmore::CFlipmoreCtrl* mainToggle() const { return main_; }
  controls::huemark::CSingleColorCtrl* colourField() const { return field_; }
  bool isVirtual() const { return virtual_; }
  // Where the name is drawn and how (for the tests of the layout).
  QRect nameArea() const { return nameRect_; }
  bool nameRightAligned() const;

 protected:
  void onInitItem() override;
  void onSetDataObject(QMimeData* data) override;
  void onReleaseAllComPointer() override;

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void layOut();
  void connectControls();
  void refreshVirtual();
  bool silent() const { return locked(); }
  bool busy() const { return locked() || addDisplayMode(); }
  int nameX() const;

  int callerValue_, package_;
  bool hasEdit_;
  controls::flipmore::CFlipmoreCtrl* edit_ = nullptr;
  controls::flipmore::CFlipmoreCtrl* main_ = nullptr;
  controls::huemark::CSingleColorCtrl* field_ = nullptr;
  QString name_;
  bool compressed_ = false, virtual_ = false, mainState_ = false, selected_ = false, frame_ = false;
  bool showColor_ = false, focusOnMove_ = false, initialised_ = false;
  QRect editRect_, mainRect_, fieldRect_, nameRect_;
  bool laidOut_ = false;
};

}  // namespace veyra::items
