#pragma once
// The engraving curve export: a material's depth curve interpolated for a cut speed,
// circumference and resolution, shown read-only and recomputed at every changed parameter,
// written on OK as the 4096-line file the engraving machine reads. OK stays greyed while no
// curve is held.
#include <QString>
#include <vector>

#include "parameter_fields.h"
#include "ui/dialogs/resizing_dialog.h"

class QPushButton;

namespace veyra::controls::graph {
class CGraphArea;
}
namespace veyra::widgets {
class CColorStaticST;
}

namespace veyra::flexocalib {

class CExportGPMDlg : public dialogs::CVeyraCenteredResizingDialog {
 public:
  static constexpr int kTemplate = 203;
  CExportGPMDlg(const QString& material, double speed, double circumference, double resolution,
                QWidget* parent = nullptr);
  ~CExportGPMDlg() override;

  QString GetDialogProfileEntry() const override;
  const std::vector<unsigned short>& curve() const { return values_; }
  int computations() const { return computations_; }
  const ParameterFields& fields() const { return fields_; }
  controls::graph::CGraphArea* graph() const { return graph_; }
  QPushButton* okButton() const { return ok_; }
  void accept() override;

 private:
  void build();
  void compute();
  void recomputeWhenChanged();
  // Asks for the file and writes it; false when the dialog stays open.
  bool write();

  QString material_;
  CurveParameters used_;
  ParameterFields fields_;
  std::vector<unsigned short> values_;
  controls::graph::CGraphArea* graph_ = nullptr;
  QPushButton* ok_ = nullptr;
  int computations_ = 0;
};

}  // namespace veyra::flexocalib
