#pragma once
// The model header entry of the two-dimensional list (C2DListHeaderItem_Model): one screen of
// a design as a strip of its shade colours under the screen's name, dragged as
// "CF_VEYRA2DLISTHEADERITEM_MODEL". It observes the design and its colour information from
// its creation until ReleaseAllInterfaces.
#include <QImage>

#include "cell_item.h"
#include "framework/interfaces/cell_items.h"
#include "framework/interfaces/pattern.h"

namespace veyra::items {

// The shade shown in column x of a strip w wide over count shades (0 for no shades).
int headerStripShade(int x, int count, int w);

class C2DListHeaderItem_Model : public C2DListHeaderItem, public I2DListHeaderItem_Model {
 public:
  C2DListHeaderItem_Model(unsigned short model, unsigned short package, IPattern* design, unsigned char first,
                          unsigned char second);
  ~C2DListHeaderItem_Model() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return C2DListHeaderItem::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT DrawItem(int number, QPainter* dc, const QRect& r) override;
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT ReleaseDragDropData() override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT UpdateUI() override;
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;

  // I2DListHeaderItem_Model
  HRESULT GetPattern(IPattern** out) override;
  HRESULT GetModelNr(unsigned short* package, unsigned short* model) override;
  HRESULT SetModelNr(unsigned short package, unsigned short model) override;

  // For tests: the strip as last rendered, and how often it was rendered.
  const QImage& strip() const { return strip_; }
  int renderings() const { return renderings_; }
  short screen() const { return screen_; }
  const QString& name() const { return name_; }

 protected:
  void* ownInterface(REFIID riid) override;

 private:
  void readScreen();
  void render(const QFont& font);

  ComPtr<IPattern> design_;
  unsigned short model_, package_;
  short screen_ = 0;
  QString name_;
  QImage strip_;
  bool observing_ = false;
  int renderings_ = 0;
};

}  // namespace veyra::items
