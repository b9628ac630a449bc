#pragma once
// The dialog of the control's tool window: the object combo (221), the content toggle (250),
// the thirteen picture buttons (insert, delete, align, same size, distribute, load and save
// layout), the current object's place and size in millimetres (262-265) and below them the
// property panel. The panel carries out almost nothing itself: each button is a message to the
// control, and the position fields write into the selected object's page rectangle.
#include <QWidget>

#include <map>

#include "preview_window.h"

class QComboBox;

namespace veyra::controls::flipmore {
class CFlipmoreCtrl;
}
namespace veyra::fields {
class CDimensionField;
class CPicButton;
}  // namespace veyra::fields

namespace veyra::print::colouring_preview {

class CObjectPropertyPanel;

// The receiver of the panel's messages: the control.
class ToolPanelOwner {
 public:
  virtual ~ToolPanelOwner() = default;
  // A message the panel posted (queued, in order).
  virtual void OnToolMessage(int message, int wParam) = 0;
  // 1810, sent: the pane's values go to the current object.
  virtual void ApplyPaneValues(QWidget* pane, int kind) = 0;
};

class CObjectToolPanel : public QWidget {
 public:
  explicit CObjectToolPanel(QWidget* parent = nullptr);

  void SetOwner(ToolPanelOwner* owner) { owner_ = owner; }
  void SetObjectList(PrintObjectList* list) { list_ = list; }

  void EnableFetchTexMap(bool on);
  void EnableFetchVaritint(bool on);
  void EnableAlignButtons(bool on);
  void EnableDistributeButtons(bool on);
  void EnablePositionFields(bool on);
  void ShowContentToggle(bool show);
  // The place and size of the object selected in the combo; 0.0 without a selection.
  void FillPositionFields();
  // Dots per millimetre of the printer, for the X and width fields and the Y and height ones.
  void SetFieldResolution(double dotsPerMmX, double dotsPerMmY);

  QComboBox* Combo() const { return combo_; }
  controls::flipmore::CFlipmoreCtrl* ContentToggle() const { return toggle_; }
  fields::CPicButton* Button(int id) const;
  fields::CDimensionField* Field(int id) const;
  CObjectPropertyPanel* PropertyPanel() const { return properties_; }

  // The content toggle's state change (also what a click on it tells).
  void OnContentStateChanged(long state);
  // A position or size field changed by the user.
  void OnFieldChanged(int id);

 private:
  void post(int message, int wParam = 0);
  void addButton(int id, int picture, int tip, int message, int wParam);
  CPrintObject* selected() const;

  ToolPanelOwner* owner_ = nullptr;
  PrintObjectList* list_ = nullptr;
  QComboBox* combo_ = nullptr;
  controls::flipmore::CFlipmoreCtrl* toggle_ = nullptr;
  std::map<int, fields::CPicButton*> buttons_;
  std::map<int, fields::CDimensionField*> fields_;
  CObjectPropertyPanel* properties_ = nullptr;
  QWidget* buttonRow_ = nullptr;
};

}  // namespace veyra::print::colouring_preview
