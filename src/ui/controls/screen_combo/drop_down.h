#pragma once
// The screen combo's drop-down window: a frameless tool window (not a pop-up, whose pointer
// grab would end a row's drag to the trash) holding a list control "104" of colour rows, one
// per screen, and optionally the package's picture as a text row at the first place. It turns
// the rows' notifications into the combo's messages (combo_messages.h), keeps the rows in step
// with the design, and is the trash's source while one of its rows is dragged.
#include <QPointer>
#include <QWidget>

#include "framework/interfaces/trash_cb.h"
#include "platform/com_ptr.h"

struct ICustomHarrowgateCtrl;
struct IPattern;
struct IScrollContainerItem;

namespace veyra::controls {
class ControlMessageEvent;
}

namespace veyra::controls::thistlow {

class CDropDown : public QWidget, public ITrashCB {
 public:
  // The owner (the combo) receives the messages; the window is made hidden, as wide as the
  // owner and 110 pixels high.
  explicit CDropDown(QWidget* owner);
  ~CDropDown() override;

  // ITrashCB, uncounted: it lives as long as the window, which the trash watches. Its answer
  // is 1, as the rows', since a holder that reads more than 1 as a count releases it later.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  // Posts the removal of the dragged entry to the window itself.
  HRESULT OnRemoveItem() override;
  HRESULT OnQueryRemoveItem(int* allowed) override;

  void setDesign(IPattern* design);
  void setPackage(unsigned short package) { package_ = package; }
  void setSortMode(int mode) { sortMode_ = mode; }
  void setCreateMode(int mode) { createMode_ = mode; }
  void setType(int type) { type_ = type; }

  int itemCount() const;
  bool contains(short screen) const;
  // -1 for the picture's place, -2 where there is no row.
  short numberAt(int pos) const;
  bool hasPicture() const { return picture_; }
  short lastSelection() const { return last_; }
  void setSelectionMark(int mark) { mark_ = mark; }

  // The row operations of the combo; they leave as CVeyraException.
  void addScreen(short screen);
  void addPicture();
  void removeScreenItems();
  void removeAllItems();
  // mode 2: the picture, else the lowest screen; mode 0: n, else the lowest screen, else the
  // picture. Sent to the owner as 1681 while no selection is marked.
  void confirmSelection(int mode, short n);
  // -1 the picture row, -2 every row, else that screen's row.
  void refresh(short n);
  // Removes (and reports) every row of a screen the package no longer has.
  void removeStale();

  ICustomHarrowgateCtrl* list() const { return list_; }
  void revokeListDragDrop();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void onMessage(ControlMessageEvent& m);
  void onRemoveEntry(short n);
  void closeAfterPick();
  void onDragStart(unsigned itemId, int kind);
  void onDragEnd();
  void onFocusChanged(QWidget* now);
  void sendOwner(int number, short value);
  int firstScreenPos() const { return picture_ ? 1 : 0; }
  int positionOf(short screen) const;
  IScrollContainerItem* rowAt(int pos) const;
  short screenOf(IScrollContainerItem* row) const;
  void deleteRow(int pos);
  void insertRow(IScrollContainerItem* row, int pos);
  int pictureCount() const;
  QString pictureName() const;
  bool lostFocus(QWidget* now) const;

  QPointer<QWidget> owner_;
  ICustomHarrowgateCtrl* list_ = nullptr;
  QPointer<QWidget> listWidget_;
  ComPtr<IPattern> design_;
  unsigned short package_ = 0;
  int sortMode_ = 0, createMode_ = 0, type_ = 0;
  bool picture_ = false;
  short last_ = 0;
  short dragged_ = -2;
  int mark_ = -1;
  bool listDragDrop_ = true;
  QSize lastSize_;
};

}  // namespace veyra::controls::thistlow
