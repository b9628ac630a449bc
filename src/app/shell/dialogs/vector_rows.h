#pragma once
// The rows of a design's vector objects: one per group and per object, in the order of the
// vector object list, with the contents of unfolded groups below their group row. A row list
// of ours stands for the scroll-item list: each row a widget with a tick box, for groups a
// fold button, in a scroll area; the row answers the questions the list's items answer.
#include <QScrollArea>
#include <functional>
#include <vector>

#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj_list.h"

class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace veyra::app::shelldialogs {

inline constexpr unsigned int kNoIndex = 0xFFFFFFFF;

struct VectorRowSpec {
  bool group = false;
  ComPtr<IVectorGrpList> list;  // the list that holds the group; null for object rows
  unsigned int groupIndex = kNoIndex;
  int level = 0;                   // 1 for a top-level group, one more per sub-group level
  unsigned int object = kNoIndex;  // object rows
  bool expanded = false;
  bool clip = false;                              // the first object of a clipping group
  unsigned int start = kNoIndex, end = kNoIndex;  // group rows
  QString name;
  bool selected = false;  // a group selected as a whole
};

// The name of the object row of list entry index: the object's command name up to the blank
// before its first parenthesis; empty when the object cannot be read.
QString objectRowName(IVectorObjList* list, unsigned int index);

// The rows of the tree under the top-level group list. When a row before the first sub-group
// of a group, or a sub-group's row, starts at target, *selectedRow becomes its position.
std::vector<VectorRowSpec> vectorRows(IVectorGrpList* top, unsigned int target, int* selectedRow);

class CVectorRow : public QWidget {
 public:
  CVectorRow(VectorRowSpec spec, int position, QWidget* parent);

  const VectorRowSpec& spec() const { return spec_; }
  int position() const { return position_; }
  // The object index; -1 for a group row.
  int GetIndex() const { return spec_.group ? -1 : int(spec_.object); }
  // A group row: its group list (a new reference) and index; an object row: null and its object.
  void GetFocusInfo(IVectorGrpList** list, unsigned int* index) const;
  bool GetExpanded() const { return spec_.expanded; }
  void GetStartEndForGroup(unsigned int* start, unsigned int* end) const;
  bool IsSelected() const { return selected_; }
  void Select();
  void Unselect();
  // The tick and the look follow the state again.
  void UpdateUI();
  bool ticked() const;
  QCheckBox* tickBox() const { return tick_; }
  QToolButton* foldButton() const { return fold_; }

  std::function<void(CVectorRow&)> onFold, onTick, onPick, onMenu;

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  VectorRowSpec spec_;
  int position_;
  bool selected_ = false;
  QCheckBox* tick_;
  QToolButton* fold_ = nullptr;
  QLabel* label_;
};

class CVectorRowList : public QScrollArea {
 public:
  explicit CVectorRowList(QWidget* parent = nullptr);

  void Clear();
  void InsertItem(int position, VectorRowSpec spec);
  int GetSelection() const;  // -1 without a selected row
  void Select(int position);
  void Update();
  int count() const { return int(rows_.size()); }
  CVectorRow* row(int position) const;
  const std::vector<CVectorRow*>& rows() const { return rows_; }

  // 0x649 after a group row wrote its new fold state; 0x64A a tick (first, last, state, row;
  // -1 for none); 0x64B the selected row changed by a click without Shift; a right click on
  // a row.
  std::function<void()> onExpanded;
  std::function<void(int, int, int, int)> onChecked;
  std::function<void(int)> onFocus, onRButton;

 private:
  void picked(CVectorRow& row);

  QWidget* inner_;
  QVBoxLayout* layout_;
  std::vector<CVectorRow*> rows_;
};

}  // namespace veyra::app::shelldialogs
