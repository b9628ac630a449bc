#pragma once
// The colouring pane: the settings of a colouring object (colorway 216, image mode 217, colour
// blocks 256 with both sides 276, fill with repeats 259, percentage 260 and the source region
// 262-265 in design pixels, apply at once 243, apply 210). Changes reach the control through
// the notify call: at once while apply-at-once is ticked, else only through Apply.
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace veyra::fields {
class CDimensionField;
}

namespace veyra::print::colouring_preview {

class CVaritintPropSheet : public QWidget {
 public:
  explicit CVaritintPropSheet(QWidget* parent = nullptr);

  // The pane's values, read back from its controls before each notice.
  QComboBox* colorways = nullptr;                                   // 216
  int autoApply = 1;                                                // 243
  int showBlocks = 0;                                               // 256
  int fillWithRepeats = 1;                                          // 259
  double percentage = 100.0;                                        // 260
  int sourceX = 0, sourceY = 0, sourceHeight = 0, sourceWidth = 0;  // 262, 263, 265, 264
  int bothSides = 0;                                                // 276
  int imageMode = 0;                                                // 217

  // Message 1816 of the pane: the control applies it (1810).
  void SetNotify(std::function<void(CVaritintPropSheet*)> notify) { notify_ = std::move(notify); }

  void EnableModeCombo(bool enable);
  void SetLayoutMode(int mode);
  // On also sets both sides; the both-sides box is enabled exactly while blocks are shown.
  void SetFlag256(bool on);
  void SetFlag276(bool on);
  void SetFlag259(bool on);
  // a: the source size, b: the source start, c: the percentage.
  void EnableGroups(bool a, bool b, bool c);
  // The design's pixels per millimetre for the four source fields (x for the start x and the
  // width, y for the start y and the height).
  void SetSourceRes(double pixelsPerMm) { SetSourceRes(pixelsPerMm, pixelsPerMm); }
  void SetSourceRes(double x, double y);
  // The fields an image mode uses: 1 the source start and fill with repeats, 2 every field
  // but the fill, 0 and 3 none.
  void EnableGroupsForMode(int mode);
  void SetSource(int x, int y, int width, int height);
  void SetPercentage(double percent);

  QWidget* Control(int id) const;

 private:
  void readBack();
  void updateControls();
  void modeChanged();
  void notifyIfAuto();
  void notify();

  QCheckBox* auto_ = nullptr;
  QCheckBox* blocks_ = nullptr;
  QCheckBox* fill_ = nullptr;
  QCheckBox* both_ = nullptr;
  QComboBox* mode_ = nullptr;
  QDoubleSpinBox* percent_ = nullptr;
  fields::CDimensionField* startX_ = nullptr;
  fields::CDimensionField* startY_ = nullptr;
  fields::CDimensionField* height_ = nullptr;
  fields::CDimensionField* width_ = nullptr;
  QLabel* labels_[5] = {};  // 267, 268, 269, 270, 271
  QPushButton* apply_ = nullptr;
  std::function<void(CVaritintPropSheet*)> notify_;
  bool updating_ = false;
};

}  // namespace veyra::print::colouring_preview
