#pragma once
// The unit value edit: an edit for a length in the user's unit (design pixels, millimetres or
// inches), an arrow button with a menu of preset values and the unit label, whose click
// switches the unit. The value is a Coordinate at the design's resolution (IPatternLink) or
// the control's own. The user's change of the value is told by valueChanged(); a value set by
// the host tells nothing. With Numeric off it is a text entry with a menu of texts.
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <array>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/ravelby_ctrl.h"
#include "framework/interfaces/unit_proxy.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::controls::unit_edit {

inline constexpr int kMaxEntries = 20;
inline constexpr int kFirstMenuCommand = 150;

class CRavelbyCtrl : public QWidget,
                     public ComEmbedded<CRavelbyCtrl, IRavelbyCtrl, IPatternLink, IObserverSink, CQVErrorImpl> {
 public:
  explicit CRavelbyCtrl(QWidget* parent = nullptr);
  ~CRavelbyCtrl() override;

  HRESULT get_Numeric(long* v) override;
  HRESULT put_Numeric(long v) override;
  HRESULT get_Direction(short* v) override;
  HRESULT put_Direction(short v) override;
  HRESULT get_ReadOnly(long* v) override;
  HRESULT put_ReadOnly(long v) override;
  HRESULT get_ShowUnitsInMenu(long* v) override;
  HRESULT put_ShowUnitsInMenu(long v) override;
  HRESULT SetLabel(const QString& label, unsigned short length) override;
  HRESULT SetReference(long v) override;
  HRESULT AppendMenuItem(const QString& text) override;
  HRESULT InsertMenuItem(const QString& text, unsigned short index) override;
  HRESULT RemoveMenuItem(const QString& text, short index) override;
  HRESULT SetString(const QString& text) override;
  HRESULT GetString(QString* text) override;
  HRESULT AppendMenuItemMM(double v) override;
  HRESULT InsertMenuItemMM(double v, unsigned short index) override;
  HRESULT RemoveMenuItemMM(double v, short index) override;
  HRESULT SetMM(double v) override;
  HRESULT GetMM(double* v) override;
  HRESULT AppendMenuItemFP(long v) override;
  HRESULT InsertMenuItemFP(long v, unsigned short index) override;
  HRESULT RemoveMenuItemFP(long v, short index) override;
  HRESULT SetFP(long v) override;
  HRESULT GetFP(long* v) override;
  HRESULT AppendMenuItemIN(double v) override;
  HRESULT InsertMenuItemIN(double v, unsigned short index) override;
  HRESULT RemoveMenuItemIN(double v, short index) override;
  HRESULT SetIN(double v) override;
  HRESULT GetIN(double* v) override;
  HRESULT SetMinFP(long v) override;
  HRESULT GetMinFP(long* v) override;
  HRESULT SetMaxFP(long v) override;
  HRESULT GetMaxFP(long* v) override;
  HRESULT SetEnableControl(long v) override;
  HRESULT GetEnableControl(long* v) override;
  HRESULT SetRoundMode(_ERoundMode mode) override;
  HRESULT EnableFPMode(long v) override;
  HRESULT SetRes(double v) override;
  HRESULT ResetContent() override;
  HRESULT get_ExtensionLength(short* v) override;
  HRESULT put_ExtensionLength(short v) override;

  HRESULT SetPattern(IPattern* pattern) override;
  HRESULT ReleasePattern() override;

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  HRESULT GetObserverID(unsigned long* id) override;

  ControlEvent<>& valueChanged() { return valueChanged_; }

  // For tests and hosts: the parts and the state behind them.
  widgets::CVeyraEdit* edit() const { return edit_; }
  QLabel* unitLabel() const { return unit_; }
  QMenu* menu() const { return menu_; }
  _ELengthUnit displayUnit() const { return unit_kind_; }
  bool menuOpen() const { return menuOpen_; }
  QRect buttonRect() const;
  QRect labelRect() const;
  // A menu entry chosen (command 150 + position).
  void chooseEntry(int position);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void refreshUnit();
  void refreshRange();
  void refreshResolution();
  void refreshText();
  void refreshMenuTexts();
  void filterInput();
  void applyInput(const QString& t);
  void checkValueChanged();
  void switchUnit();
  void openMenu();
  void layoutChildren();
  void showGuarded(const QString& text);
  // The pixel bound in the display unit.
  double bound(long fp);
  // A coordinate set in unit, read in the display unit, as the preset texts write it.
  double inDisplayUnit(double v, _ELengthUnit unit);
  QString presetText(double v) const;
  QString unitName() const;
  int decimals() const;
  double clampIn(double v, _ELengthUnit unit);
  void setIn(ICoordinate* c, double v, _ELengthUnit unit);
  double getIn(ICoordinate* c, _ELengthUnit unit);
  HRESULT setValue(double v, _ELengthUnit unit);
  HRESULT appendPreset(double v, _ELengthUnit unit);
  HRESULT insertPreset(double v, _ELengthUnit unit, unsigned short index);
  HRESULT removePreset(double v, _ELengthUnit unit, short index);
  void rebuildMenu(const QStringList& texts);
  void letPatternGo();

  bool numeric_ = false, readOnly_ = true, enabled_ = true, showUnits_ = true;
  short labelWidth_ = 30;
  bool pixelModeOff_ = false;
  _ELengthUnit unit_kind_ = LengthUnit_Pixel;
  double ownRes_ = 10.0;
  long min_ = 0, max_ = 100000, reference_ = 100000;
  double last_ = 0.0;
  ComPtr<ICoordinate> value_, scratch_;
  std::array<ComPtr<ICoordinate>, kMaxEntries> presets_;
  QStringList entries_;
  bool menuOpen_ = false;
  ComPtr<IPattern> pattern_;
  bool observed_ = false;
  bool guard_ = false, sinkBusy_ = false;
  IUnitProxy* units_ = nullptr;  // a child QObject; the widget tree owns it
  widgets::CVeyraEdit* edit_;
  QLabel* unit_;
  QMenu* menu_;
  ControlEvent<> valueChanged_;
};

}  // namespace veyra::controls::unit_edit
