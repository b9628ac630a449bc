#pragma once
// The row of one stripe of a screen (kind 16): on the left a bar of the screen's shades with
// its name, to its right a lock button, two lengths, a mode and two shade values. Every change
// the user makes is told to the notify window (stripe_msg) with the screen number; the owner
// reads and writes the values through IStripeItem. It drags its stripe ("CF_VEYRASTRIPEITEM")
// and hands screens, screen colours and stripes dropped on it to the notify window.
#include <QRect>
#include <QString>
#include <vector>

#include "framework/interfaces/rollshelf_items.h"
#include "item.h"

class QComboBox;
class QPushButton;

namespace veyra::fields {
class CDimensionField;
}
namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::items {

// The row's messages to its notify window (ControlMessageEvent numbers); the second value is
// the screen number.
namespace stripe_msg {
inline constexpr int RightButtonDown = 1594;  // item id
inline constexpr int Locked = 1595;           // the new locked flag
inline constexpr int FirstLength = 1596;      // the first field's Fp
inline constexpr int SecondLength = 1597;     // the second field's Fp
inline constexpr int Mode = 1598;             // the mode index
inline constexpr int FirstValue = 1599;       // the value
inline constexpr int SecondValue = 1600;      // the value
}  // namespace stripe_msg

class CStripeItem : public CItem, public IStripeItem {
 public:
  CStripeItem(int height, QWidget* notify, short screen, int package, IPattern* design, unsigned char option);
  ~CStripeItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MoveItem(int x, int y, int w, int h) override;
  HRESULT GetEnableItem(long* out) override;
  HRESULT SetEnableItem(long enable) override;

  HRESULT SetScreenNr(short screen) override;
  HRESULT GetScreenNr(short* out) override;
  HRESULT SetLocked(unsigned char locked) override;
  HRESULT GetLocked(long* out) override;
  HRESULT ShowLockButton(long show) override;
  HRESULT SetFirstFp(long fp) override;
  HRESULT GetFirstFp(long* out) override;
  HRESULT SetSecondFp(long fp) override;
  HRESULT GetSecondFp(long* out) override;
  HRESULT SetMode(long index) override;
  HRESULT GetMode(long* out) override;
  HRESULT SetFirstValue(short value) override;
  HRESULT GetFirstValue(short* out) override;
  HRESULT SetSecondValue(short value) override;
  HRESULT GetSecondValue(short* out) override;
  HRESULT SetAngle(double angle) override;
  HRESULT Update() override;

  const std::vector<unsigned int>& shades() const { return colours_; }
  const QString& screenName() const { return name_; }
  QRect barRect() const { return bar_; }
  QPushButton* lockButton() const { return lock_; }
  fields::CDimensionField* firstField() const { return first_; }
  fields::CDimensionField* secondField() const { return second_; }
  QComboBox* modeBox() const { return mode_; }
  widgets::CVeyraEdit* firstEdit() const { return value1_; }
  widgets::CVeyraEdit* secondEdit() const { return value2_; }
  bool laidOut() const { return laidOut_; }

 protected:
  void onInitItem() override;
  void onSetDataObject(QMimeData* data) override;
  void onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) override;

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void loadColours();
  void makeControls();
  void connectControls();
  void fillModes();
  void fitValueEdits(bool keepFirst);
  void showLockState();
  void layOut();
  void paintRow(QPainter& p);
  void tell(int number, std::uintptr_t value);
  int shadeCount() const { return int(colours_.size()); }

  int package_;
  short screen_;
  bool initialised_ = false;
  bool laidOut_ = false;
  QRect inner_, bar_, value1Box_, value2Box_;
  QString name_;
  std::vector<unsigned int> colours_{0};
  bool enabled_ = true;
  bool locked_ = true;
  QPushButton* lock_ = nullptr;
  fields::CDimensionField* first_ = nullptr;
  fields::CDimensionField* second_ = nullptr;
  QComboBox* mode_ = nullptr;
  widgets::CVeyraEdit* value1_ = nullptr;
  widgets::CVeyraEdit* value2_ = nullptr;
  double lastFirstMm_ = 0, lastSecondMm_ = 0;
  int lastMode_ = 0, lastFirstValue_ = 255, lastSecondValue_ = 1;
  double angle_ = 0;
};

}  // namespace veyra::items
