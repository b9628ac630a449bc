#pragma once
// The list controls' property page ("Styles"): the 3D frame, drag and drop and multiple
// selection of one or more lists, loaded from each in turn (the boxes show the last one's
// values) and written into every one by Apply or OK. An object that is no list is passed over.
//
//   CHarrowgatePropPage page({first, second}, this);
//   page.exec();
#include <QDialog>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/unknown.h"

class QCheckBox;
class QPushButton;

namespace veyra::controls::harrowgate {

class CHarrowgatePropPage : public QDialog {
 public:
  // The page's boxes by their old control numbers, each the value of one property.
  enum BoxId : int { Frame3DId = 203, DragDropId = 204, MultiSelectId = 205 };

  CHarrowgatePropPage(const std::vector<IUnknown*>& objects, QWidget* parent = nullptr);

  // Writes the three values into every list.
  void Apply();
  bool dirty() const { return dirty_; }
  long value(BoxId id) const;
  QCheckBox* box(BoxId id) const;
  QPushButton* applyButton() const { return apply_; }

 private:
  void Load();
  void setDirty(bool dirty);

  std::vector<ComPtr<IUnknown>> objects_;
  long values_[3] = {};
  bool dirty_ = false;
  QPushButton* apply_ = nullptr;
};

}  // namespace veyra::controls::harrowgate
