#pragma once
// The main frame's own tool windows and their commands: the selection options (35002, while a
// design window is open), the intermediate colours (35008) and the colour-book intermediate
// colours (35049). Each window is made on its first command and from then on only shown
// again, without taking the focus; they go with the frame. A stop on the frame's road of
// commands: ids it does not know go on to the next stop.
#include <QMetaObject>
#include <memory>

#include "app/shell/frame/commands/command_target.h"

namespace veyra::shell {
class CMainFrame;
}

namespace veyra::app::shelldialogs {

class CSelectionOptionDlg;
class CIntermediateColorsDialog;
class CIntermediateColorbookColorsDialog;

class FrameToolWindows : public shell::CommandTarget {
 public:
  static constexpr int kSelectionOptions = 35002, kIntermediateColors = 35008, kColorbookIntermediateColors = 35049;

  FrameToolWindows(shell::CMainFrame* frame, shell::CommandTarget* next);
  ~FrameToolWindows();

  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  bool updateCommand(int id, shell::CommandState& state) override;

  void ShowSelectionOptionDialog();
  void makeSelectionOptions();
  void OnIntermediateColors();
  void OnColorbookIntermediateColors();

  CSelectionOptionDlg* selectionOptions() const { return selection_.get(); }
  CIntermediateColorsDialog* intermediateColors() const { return intermediate_.get(); }
  CIntermediateColorbookColorsDialog* colorbookIntermediateColors() const { return book_.get(); }

 private:
  shell::CMainFrame* frame_;
  shell::CommandTarget* next_;
  std::unique_ptr<CSelectionOptionDlg> selection_;
  // The selection options go with the last design window and follow the active one.
  QMetaObject::Connection followsDesigns_;
  void followActiveDesign();
  void takeActiveView();  // its resolution and selection states
  std::unique_ptr<CIntermediateColorsDialog> intermediate_;
  std::unique_ptr<CIntermediateColorbookColorsDialog> book_;
};

}  // namespace veyra::app::shelldialogs
