#pragma once
// Two cells of the two-dimensional list: the combine cell (CCombine2DItem), which stands for
// one shade of a screen of its owner design and takes its content from a model header, another
// combine cell, a screen row or a screen colour row of that design dropped on it; and the
// colour cell (CColor2DItem), a swatch dragged as its COLORREF.
#include <QImage>

#include "cell_item.h"
#include "framework/interfaces/cell_items.h"
#include "framework/interfaces/pattern.h"

namespace veyra::items {

class CCombine2DItem : public C2DItem, public ICombine2DItem {
 public:
  explicit CCombine2DItem(IPattern* owner);
  ~CCombine2DItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return C2DItem::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT DrawItem(QPainter* dc, short w, short h) override;
  // The cell never becomes selected.
  HRESULT Select() override { return S_OK; }
  HRESULT IsSelectedAndDrawStdSelection(char* out) override;
  HRESULT OnDrop(const QMimeData* data, const QObject* source, char* valid) override;
  HRESULT OnAcceptDrop(const QString& format, IPattern* design, char* answer) override;
  HRESULT UpdateUI() override;
  HRESULT KillItem() override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT DeletePressed() override;
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;

  // ICombine2DItem
  HRESULT GetPattern(IPattern** out) override;
  HRESULT GetModelNr(unsigned short* package, unsigned short* model) override;
  HRESULT SetModelNr(unsigned short package, unsigned short model) override;
  HRESULT SetPattern(IPattern* design) override;
  HRESULT GetShadeNr(unsigned short* shade) override;
  HRESULT SetShadeNr(unsigned short shade) override;

  // For tests.
  short screen() const { return screen_; }
  const QString& name() const { return name_; }
  int renderings() const { return renderings_; }

 protected:
  void* ownInterface(REFIID riid) override;

 private:
  void readScreen();
  void render(int w, int h, const QFont& font);
  void take(IPattern* design, unsigned short package, unsigned short model, unsigned short shade);

  ComPtr<IPattern> owner_, design_;
  unsigned short package_ = 0xFFFF, model_ = 0xFFFF, shade_ = 0xFFFF;
  short screen_ = 0;
  QString name_;
  QImage picture_;
  int renderedW_ = 80, renderedH_ = 20;
  int renderings_ = 0;
};

class CColor2DItem : public C2DItem {
 public:
  CColor2DItem(COLORREF colour, bool dropable, bool dragable);

  HRESULT DrawItem(QPainter* dc, short w, short h) override;
  HRESULT InitDragDropData(QMimeData** data) override;

 private:
  COLORREF colour_;
};

}  // namespace veyra::items
