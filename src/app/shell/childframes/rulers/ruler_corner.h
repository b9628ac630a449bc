#pragma once
// The corner where the rulers meet: shows the length unit's short name; a click switches
// between pixel and the unit mode's length (millimetre or inch); its menu sets the mode.
#include <QWidget>
#include <functional>

#include "app/shell/dialogs/window_units.h"

namespace veyra::app::rulers {

class CRulerCornerView : public QWidget {
 public:
  explicit CRulerCornerView(QWidget* parent = nullptr);
  // Told after the unit changed (the frame's unit-dependent texts), and when the image view
  // should take the keyboard.
  void setUnitChangedListener(std::function<void()> f) { unitChanged_ = std::move(f); }
  void setActivateView(std::function<void()> f) { activateView_ = std::move(f); }
  QString unitText() const;
  // The unit a click switches to.
  static _ELengthUnit nextUnit(_EUnitMode mode, _ELengthUnit unit);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void activateView();

  shelldialogs::WindowUnits m_pUnitProxy;
  std::function<void()> unitChanged_;
  std::function<void()> activateView_;
};

}  // namespace veyra::app::rulers
