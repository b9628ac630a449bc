#pragma once
// The row of one mask (kind 4): an edit toggle (the mask is edited), a main toggle (it is on)
// and the mask element with the mask's name and overview. The controls' clicks and changes
// become messages to the notify window; a drag begun on the mask element drags the row
// ("CF_VEYRAMASKEITEM"). QueryInterface answers IMaskItem and the element's IMaskCtl only.
#include "framework/interfaces/rollshelf_items.h"
#include "item.h"

namespace veyra::controls::flipmore {
class CFlipmoreCtrl;
}
namespace veyra::controls::veilstone {
class CMaskCtl;
}

namespace veyra::items {

// The row's messages to its notify window (ControlMessageEvent numbers).
namespace mask_msg {
inline constexpr int DoubleClick = 1556;   // mask, 0
inline constexpr int EditPress = 1557;     // edit state, mask
inline constexpr int EditChanged = 1558;   // new state, mask
inline constexpr int MainPress = 1560;     // main state, mask
inline constexpr int MainChanged = 1561;   // new state, mask
inline constexpr int RightClick = 1562;    // mask, 0
inline constexpr int FocusChanged = 1564;  // select flag, mask
}  // namespace mask_msg

class CMaskItem : public CItem, public IMaskItem {
 public:
  // model and package travel in the drag record only.
  CMaskItem(int height, QWidget* notify, int model, short package, IPattern* design, short mask, unsigned char option);
  ~CMaskItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MoveItem(int x, int y, int w, int h) override;
  HRESULT SetEnableItem(long enable) override;
  HRESULT SetAddDisplayMode(long mode) override;

  HRESULT SetMainState(long state) override;
  HRESULT GetMainState(long* out) override;
  HRESULT SetMainEnable(long enable) override;
  HRESULT GetMainEnable(long* out) override;
  HRESULT SetEditState(long state) override;
  HRESULT GetEditState(long* out) override;
  HRESULT SetEditDisabled(long disabled) override;
  HRESULT GetEditDisabled(long* out) override;
  HRESULT GetPattern(IPattern** out) override;
  HRESULT SetMaskNr(short mask) override;
  HRESULT GetEditToggleRect(QRect* out) override;
  HRESULT GetMainToggleRect(QRect* out) override;

  controls::veilstone::CMaskCtl* element() const { return element_; }
  controls::flipmore::CFlipmoreCtrl* editToggle() const { return edit_; }
  controls::flipmore::CFlipmoreCtrl* mainToggle() const { return main_; }

 protected:
  void onInitItem() override;
  void onSetDataObject(QMimeData* data) override;
  void onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) override;
  void onLockItem() override;

  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void layOut();
  void connectControls();
  // Whether a control's message may go: never while locked, with busy also not in add-display
  // mode.
  bool tells(bool busy) const { return !locked() && !(busy && addDisplayMode()); }
  long toggleState(controls::flipmore::CFlipmoreCtrl* t) const;

  int model_;
  short package_;
  short mask_;
  controls::veilstone::CMaskCtl* element_ = nullptr;
  controls::flipmore::CFlipmoreCtrl* edit_ = nullptr;
  controls::flipmore::CFlipmoreCtrl* main_ = nullptr;
  QRect editRect_, mainRect_, elementRect_;
  bool laidOut_ = false;
};

}  // namespace veyra::items
