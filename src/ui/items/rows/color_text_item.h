#pragma once
// The row of one screen with a value (kind 14): the screen's colour or shades with its name,
// a percentage and a value with its unit, as the open-area display lists its screens. It
// carries nothing when dragged and takes no drops.
#include <cstdint>
#include <vector>

#include "framework/interfaces/color_text_item.h"
#include "item.h"

class QCheckBox;

namespace veyra::items {

// The row's notifications to its notify window (ControlMessageEvent numbers).
namespace color_text_msg {
inline constexpr int RightPress = 1584;    // colour under the cursor, screen
inline constexpr int FocusChanged = 1585;  // item id, 1
inline constexpr int CheckChanged = 1586;  // item id, state
inline constexpr int LeftPress = 1587;     // item id, screen
inline constexpr int LeftRelease = 1588;   // item id, screen
inline constexpr int DoubleClick = 1589;   // item id, screen
}  // namespace color_text_msg

// The value as the row shows it: with a unit in thousandths and two decimals, else the number.
QString colorTextValue(std::uint64_t value, const QString& unit);
// The percentage cell's text.
QString colorTextPercentage(double percentage);

class CColorTextItem : public CItem, public IColorTextItem {
 public:
  struct Options {
    short screen = 0;
    IPattern* design = nullptr;
    bool hasCheck = false, showFocusFrame = false;
    unsigned char option = 0;
  };
  CColorTextItem(int height, QWidget* notify, const Options& o);
  ~CColorTextItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT MoveItem(int x, int y, int w, int h) override;

  HRESULT SetScreenNr(short screen) override;
  HRESULT GetScreenNr(short* out) override;
  HRESULT SetCheckVisible(long visible) override;
  HRESULT GetCheckVisible(long* out) override;
  HRESULT SetHasCheckControl(unsigned char has) override;
  HRESULT GetHasCheckControl(unsigned char* out) override;
  HRESULT SetCheckState(long state) override;
  HRESULT GetCheckState(long* out) override;
  HRESULT SetFocused(long focused) override;
  HRESULT GetFocused(long* out) override;
  HRESULT SetShowFocusFrame(unsigned char show) override;
  HRESULT UpdateColor() override;
  HRESULT SetValue(std::uint32_t low, std::uint32_t high) override;
  HRESULT GetValue(std::uint64_t* out) override;
  HRESULT SetPercentage(double percentage) override;
  HRESULT GetPercentage(double* out) override;
  HRESULT SetUnit(const QString& unit) override;
  HRESULT GetUnit(QString* out) override;

  QRect swatch() const { return swatch_; }
  const std::vector<unsigned int>& shades() const { return shades_; }
  QString name() const { return name_; }
  QCheckBox* checkBox() const { return check_; }

 protected:
  void onInitItem() override;
  void onSetDataObject(QMimeData*) override {}
  void onDropData(const QMimeData*, const QObject*, Qt::DropAction* effect) override;

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void computeColours();
  void createCheckBox();
  void layOut();
  void paintRow(QPainter& p);
  unsigned int colourAt(int x) const;

  short screen_;
  bool laidOut_ = false;
  bool colourShown_ = true;
  QCheckBox* check_ = nullptr;
  QRect checkRect_, swatch_;
  std::vector<unsigned int> shades_{0};
  QString name_;
  QString unit_ = QStringLiteral("%");
  std::uint64_t value_ = 0;
  double percentage_ = 0;
  bool hasCheck_, checkVisible_ = true;
  long checkState_ = 0;
  bool showFocusFrame_, focused_ = false;
};

}  // namespace veyra::items
