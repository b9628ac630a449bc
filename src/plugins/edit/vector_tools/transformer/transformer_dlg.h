#pragma once
// The transformer's page in the edit host (template 213): it shows the tool's move, scale and
// rotation, sends what the user types to the tool, and holds the step-and-repeat grid that the
// tool reads back through the accessors when it rebuilds the copies. Each control is named by
// its number (objectName), the way the host and the tests find it.
//
//   auto* page = new CTransformerDlg(*tool);   // tool: an ITransformerDlgOwner
//   page->SetScaleX(0.5);                      // shows 50 %, tells the tool nothing
#include <QCheckBox>
#include <QPushButton>

#include "plugins/edit/vector_tools/transformer/transformer_dlg_owner.h"
#include "ui/dialogs/edit_plugin_dlg.h"

namespace veyra::widgets {
class CVeyraEdit;
}
namespace veyra::fields {
class CDimensionField;
}
namespace veyra::controls::unitproxy {
class CFloatField;
}
namespace veyra::controls::angle_pulldown {
class CAnglePulldownCtrl;
}

namespace veyra::vector_tools {

class CTransformerDlg : public dialogs::CEditPlugInDlg {
 public:
  static constexpr int kTemplate = 213;
  static constexpr int kHelpContext = 1465;
  // Columns times rows stays at or below this.
  static constexpr int kMaxCopies = 10000;
  enum Control {
    kGridOn = 209,
    kColumns = 210,
    kRows = 211,
    kDistX = 212,
    kDistY = 213,
    kShiftX = 214,
    kShiftY = 215,
    kMoveX = 216,
    kMoveY = 217,
    kAngle = 218,
    kScaleX = 219,
    kScaleY = 221,
    kIgnoreGroups = 222,
    kProportional = 224,
    kScaleStroke = 225,
    kMakeCopies = 226,
    kMoveIntoRepeat = 227,
  };

  explicit CTransformerDlg(ITransformerDlgOwner& owner, QWidget* parent = nullptr);
  ~CTransformerDlg() override;

  // Fills the controls from the tool: grid and ignore flags, counts and steps as the tool has
  // them, move 0, angle 0, scale 100 %.
  void OnInitDialog();

  // The tool's refresh: each writes its field without telling the tool.
  void SetMoveX(double mm);
  void SetMoveY(double mm);
  void SetScaleX(double factor);
  void SetScaleY(double factor);
  void SetRotation(double degrees);
  double GetScaleX() const;
  double GetScaleY() const;

  // The grid as the tool reads it.
  bool GridOn() const { return gridOn_->isChecked(); }
  unsigned int Columns() const;
  unsigned int Rows() const;
  double DistX() const;
  double DistY() const;
  double ShiftX() const;
  double ShiftY() const;

  int helpContext() const { return kHelpContext; }

 protected:
  bool event(QEvent* e) override;

 private:
  void build();
  void applyGridEnabling();
  void countConfirmed(widgets::CVeyraEdit* confirmed, widgets::CVeyraEdit* other);
  void countLeft(widgets::CVeyraEdit* left, widgets::CVeyraEdit* other, bool columns);
  void scaleEntered(controls::unitproxy::CFloatField* entered, controls::unitproxy::CFloatField* other);
  void proportionalToggled();
  void angleChanged(double degrees);
  // A field's value as a factor; a zero becomes 0.0001, shown as 0.01 %.
  static double factorOf(controls::unitproxy::CFloatField* field);
  // Writes a field while the tool is not told.
  template <class Body>
  void quietly(Body&& body);

  ITransformerDlgOwner& owner_;
  bool initialised_ = false;
  // False while the page's own setters write the move, scale and angle fields.
  bool fromUser_ = true;
  QCheckBox *gridOn_, *ignoreGroups_, *proportional_, *scaleStroke_;
  widgets::CVeyraEdit *columns_, *rows_;
  fields::CDimensionField *distX_, *distY_, *shiftX_, *shiftY_, *moveX_, *moveY_;
  controls::angle_pulldown::CAnglePulldownCtrl* angle_;
  controls::unitproxy::CFloatField *scaleX_, *scaleY_;
  QPushButton *makeCopies_, *moveIntoRepeat_;
};

}  // namespace veyra::vector_tools
