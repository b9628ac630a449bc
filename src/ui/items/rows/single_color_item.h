#pragma once
// The single colour row (kind 8): a swatch of one colour and a text, the colour the owner's or
// the spectrophotometer's last measurement; no design.
#include <array>

#include "framework/interfaces/single_color_item.h"
#include "item.h"
#include "platform/sys_colors.h"

namespace veyra::items {

class CSingleColorItem : public CItem, public ISingleColorItem {
 public:
  CSingleColorItem(int height, QWidget* owner, unsigned char option);
  ~CSingleColorItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT MoveItem(int x, int y, int w, int h) override;

  HRESULT SetSelected(long selected, long notify) override;
  HRESULT GetSelected(long* out) override;
  HRESULT SetSelectionMode(long frame, long selectable) override;
  HRESULT SetText(const QString& text) override;
  HRESULT GetText(QString* out) override;
  HRESULT SetColorXYZ(double x, double y, double z) override;
  HRESULT GetColorXYZ(double* x, double* y, double* z) override;

  // For tests: the swatch colour and the rectangle of the word that shows it.
  COLORREF swatchColour() const;
  QRect swatchRect() const;

 protected:
  void onInitItem() override;
  void onInformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  void onSetDataObject(QMimeData* data) override;

  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QString text_;
  std::array<double, 3> xyz_{};
  bool selected_ = false, selectable_ = false, frame_ = false, initialised_ = false;
};

}  // namespace veyra::items
