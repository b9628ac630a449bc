#pragma once
// The small modal dialogs of the flexo calibration window: the three parameters of a curve,
// the choice of up to three other curves of a material to compare, the choice of materials
// to export, and a material's name, thickness and maximum depth. None of them writes to the
// calibration database; the window reads their results after they close.
#include <QString>
#include <vector>

#include "material_store.h"
#include "parameter_fields.h"
#include "ui/dialogs/resizing_dialog.h"

class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace veyra::flexocalib {

class CEnterCurveNameDlg : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 208;
  CEnterCurveNameDlg(double speed, double circumference, double resolution, QWidget* parent = nullptr);

  // Meaningful after OK only; after Cancel the constructor's values.
  bool accepted() const { return accepted_; }
  const CurveParameters& parameters() const { return values_; }
  const ParameterFields& fields() const { return fields_; }
  void accept() override;

 private:
  CurveParameters values_;
  ParameterFields fields_;
  bool accepted_ = false;
};

// The other curves of a material by their parameters, sorted as the window sorts its list.
class CSelectCurveDlg : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 209;
  static constexpr int kMaxChosen = 3;
  CSelectCurveDlg(int material, int excludedCurve, int sortKey, bool ascending, QWidget* parent = nullptr);

  // After OK: up to three curve ids, in list order.
  const std::vector<int>& result() const { return result_; }
  QTreeWidget* list() const { return list_; }
  // A click on row (-1: none) with the keys held: at most the three latest rows stay selected.
  void rowClicked(int row, bool shift, bool control);
  void accept() override;

 private:
  void fill();

  int material_, excluded_, sortKey_;
  bool ascending_, filled_ = false;
  QTreeWidget* list_;
  std::vector<int> shown_, result_;
};

// The materials but "Default material", several to choose.
class CSelectSubstratDlg : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 210;
  explicit CSelectSubstratDlg(QWidget* parent = nullptr);

  bool accepted() const { return accepted_; }
  const QStringList& result() const { return result_; }
  QListWidget* list() const { return list_; }
  void accept() override;

 private:
  QListWidget* list_;
  bool hasItems_ = false, accepted_ = false;
  QStringList result_;
};

struct MaterialRecord {
  QString name;
  double maxDepth = 750;  // µm
  double thickness = 0;   // mm
};

class CMaterialPropertiesDlg : public QDialog {
 public:
  static constexpr int kTemplate = 206;
  enum Mode { NewMaterial = 0, EditMaterial = 1 };
  CMaterialPropertiesDlg(int mode, const MaterialRecord* existing, QWidget* parent = nullptr);

  // What the fields hold while the dialog is open, what was confirmed afterwards.
  QString name() const;
  double maxDepth() const;
  double thickness() const;
  QLineEdit* nameEdit() const { return nameEdit_; }
  CFloatField* thicknessField() const { return thicknessField_; }
  CFloatField* depthField() const { return depthField_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  MaterialRecord values_;
  QLineEdit* nameEdit_;
  CFloatField *thicknessField_, *depthField_;
  bool confirmed_ = false;
};

// Sort records of curves by a list column: 0 circumference, 1 cut speed, 2 resolution first,
// the other two after it; stable, ascending or descending. Answers the indices in order.
std::vector<size_t> sortedCurveOrder(const std::vector<CurveParameters>& curves, int column, bool ascending);

}  // namespace veyra::flexocalib
