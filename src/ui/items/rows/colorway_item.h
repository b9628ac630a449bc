#pragma once
// The row of one colorway (kind 13): a 60 × 60 thumbnail of the colorway over white, its name,
// the three lines of its kitchen key and a lock mark. It tells its notify window of clicks
// and drops and carries colorways between lists ("CF_VEYRACOLORWAYITEM"). QueryInterface
// answers IColorwayItem only.
#include <QImage>

#include "framework/interfaces/colorway.h"
#include "framework/interfaces/rollshelf_items.h"
#include "item.h"

namespace veyra::items {

// The row's messages to its notify window (ControlMessageEvent numbers).
namespace colorway_msg {
inline constexpr int LeftPress = 1504;    // item id, colorway (outside the thumbnail)
inline constexpr int DoubleClick = 1505;  // 1 in the thumbnail else 0, colorway
inline constexpr int RightPress = 1506;   // item id, colorway
}  // namespace colorway_msg

inline constexpr int kThumbnailSide = 60;

class CColorwayItem : public CItem, public IColorwayItem {
 public:
  CColorwayItem(int height, QWidget* notify, IPattern* design, unsigned short colorway, unsigned char option);
  ~CColorwayItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT SetEnableItem(long enable) override;

  HRESULT GetPattern(IPattern** out) override;
  HRESULT SetColorwayNr(unsigned short colorway) override;
  HRESULT GetColorwayNr(unsigned short* out) override;
  HRESULT SetSelected(long selected) override;
  HRESULT GetSelected(long* out) override;
  HRESULT Update() override;
  HRESULT Reserved(long) override { return S_OK; }

  const QImage& thumbnail() const { return thumbnail_; }
  QString name() const { return name_; }
  bool colorwayLocked() const { return colorwayLocked_; }
  static QRect thumbnailRect(int height) { return QRect(0, 0, kThumbnailSide, height); }

 protected:
  void onInitItem() override;
  void onSetDataObject(QMimeData* data) override;
  void onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) override;

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void load();
  bool takesMouse() const { return enabled() && !locked(); }

  unsigned short colorway_;
  bool selected_ = false, colorwayLocked_ = false;
  QString name_;
  _KitchenKey kitchen_;
  QImage thumbnail_;
};

}  // namespace veyra::items
