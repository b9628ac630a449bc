#pragma once
// The plainest row (kind 6): a raised (or, with the option, sunken) panel with one centred
// line of text, a selection frame, a tooltip, and a drag record carrying a drag text of its
// own. QueryInterface answers ITextItem only: the list holds the factory's
// IScrollContainerItem.
#include "framework/interfaces/rollshelf_items.h"
#include "item.h"

namespace veyra::items {

// The row's messages to its notify window (ControlMessageEvent numbers).
namespace text_msg {
inline constexpr int LeftPress = 1574;    // 1 (selected), 0
inline constexpr int RightPress = 1575;   // item id, package number
inline constexpr int DoubleClick = 1576;  // 0, 0
inline constexpr int LeftRelease = 1577;  // item id, package number
}  // namespace text_msg

class CTextItem : public CItem, public ITextItem {
 public:
  CTextItem(int height, QWidget* notify, int callerValue, int package, IPattern* design, unsigned char option);
  ~CTextItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT SetSelected(long selected) override;
  HRESULT GetSelected(long* out) override;
  HRESULT SetFrame(long frame) override;
  HRESULT SetText(const QString& text) override;
  HRESULT GetText(QString* out) override;
  HRESULT GetPackageNr(int* out) override;
  HRESULT SetToolTip(const QString& tip) override;
  HRESULT SetDragText(const QString& text) override;
  HRESULT GetDragText(QString* out) override;

  bool frameShown() const { return frame_; }

 protected:
  void onInitItem() override;
  void onSetDataObject(QMimeData* data) override;
  void onReleaseAllComPointer() override;

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  int callerValue_, package_;
  QString text_, dragText_;
  bool selected_ = false, frame_ = false;
  bool tipWindow_ = false;  // the tooltip exists from the row's creation until its release
  bool initialised_ = false;
};

}  // namespace veyra::items
