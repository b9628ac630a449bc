#pragma once
// The job size command's dialog: the mode (one repeat, the output data, variable) and the
// four length fields x, y, width and height, editable in the variable mode only.
#include "carwick_module.h"
#include "ui/dialogs/plugin_dlg.h"

class QComboBox;

namespace veyra::fields {
class CDimensionField;
}

namespace veyra::jobsize {

inline constexpr int kJobSizeDlgTemplate = 201;
inline constexpr int kJobSizeHelpContext = 1598;
namespace ctl {
inline constexpr int Mode = 201;
inline constexpr int X = 202;
inline constexpr int Y = 203;
inline constexpr int Width = 204;
inline constexpr int Height = 206;
}  // namespace ctl

class CJobSizeDlg final : public dialogs::CVeyraCenteredPlugInDlg {
 public:
  explicit CJobSizeDlg(CCarwickModule* command);

  // The design's mode and job size into the controls; a width or height of 0 shows the
  // design's own. The fields follow the mode.
  void Load();
  // The stored mode and job size as they are, the fields' state unchanged.
  void Reload();
  // Load, then the variable mode when the stored mode follows output data that disagree.
  void Open();
  // The output data no longer agree: the variable mode, also in the design at once.
  void OutputDataChanged();
  JobSize values() const;
  QComboBox* modeBox() const { return mode_; }
  fields::CDimensionField* field(int id) const;

 protected:
  bool event(QEvent* e) override;

 private:
  void selectMode(_EJobSizeMode mode);
  _EJobSizeMode selectedMode() const;
  void applyMode();
  void modeChosen();
  void setFields(const JobSize& s);

  CCarwickModule* command_;
  double designWidth_ = 0, designHeight_ = 0;
  QComboBox* mode_;
  fields::CDimensionField* fields_[4];
};

}  // namespace veyra::jobsize
