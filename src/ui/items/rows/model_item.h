#pragma once
// The model row (kind 0): a model of a design as a strip of shades (86 × 28) or a mask
// thumbnail (28 × 28) in a soft frame, and the design's title; it follows the design's
// renames and colour changes by itself.
#include <QImage>

#include "framework/interfaces/model_item.h"
#include "item.h"

struct IColorInfo;

namespace veyra::items {

inline constexpr int kModelStripWidth = 86, kModelStripHeight = 28, kMaskThumbSide = 28;

// The shade a strip column shows of n colours: x·(n − 1)/86.
int stripColourIndex(int x, int n);
// The overview's (59 × 59) source index of a thumbnail (28 × 28) row or column: i·58/27.
int thumbnailSource(int i);

class CModelItem : public CItem, public IModelItem {
 public:
  struct Options {
    int callerValue = 0, package = 0;
    IPattern* design = nullptr;
    bool mask = false;
    short model = 0;
    unsigned char option = 0;
  };
  // Observes the design and its colour information; a failed registration ends the creation.
  CModelItem(int height, QWidget* owner, const Options& o);
  ~CModelItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT MoveItem(int x, int y, int w, int h) override;

  HRESULT GetFileName(QString* out) override;
  HRESULT GetModelName(QString* out) override;
  HRESULT IsMask(long* out) override;
  HRESULT GetModelNr(short* out) override;
  HRESULT SetModelNr(short model) override;
  HRESULT SetCallerValue(short v) override;
  HRESULT GetCallerValue(short* out) override;
  HRESULT GetPackageNr(int* out) override;
  HRESULT GetUserValue(int* out) override;
  HRESULT SetUserValue(int v) override;
  HRESULT SetTitle(const QString& title) override;
  HRESULT GetTitle(QString* out) override;
  HRESULT SetSelected(long selected) override;
  HRESULT GetSelected(long* out) override;

  const QImage& picture() const { return picture_; }

 protected:
  void onInitItem() override;
  void onInformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  void onSetDataObject(QMimeData* data) override;
  void onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void loadMask();
  void loadStrip();
  bool from(IUnknown* object, unsigned long source) const;

  Options o_;
  ComPtr<IColorInfo> info_;
  int userValue_ = 0;
  bool selected_ = false;
  QString modelName_, title_;
  QImage picture_;
};

}  // namespace veyra::items
