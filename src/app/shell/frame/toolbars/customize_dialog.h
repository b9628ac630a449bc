#pragma once
// Customise (32770): a modeless dialog over the frame's bars. Its Toolbars page shows and
// hides every bar, makes, renames and deletes user toolbars and resets the others; its
// Commands page lists the commands by menu ("Others": the zoom boxes) to be dragged onto any
// toolbar. While it is open a button dragged off a toolbar is removed, one dragged onto
// another bar moves there, and a button's context menu opens the image editor. Closing it
// ends the customisation (the frame stores the bars and writes the images).
#include <QDialog>

class QListWidget;
class QPushButton;
class QToolBar;

namespace veyra::shell {

class CMainFrame;
class ToolbarCustomizer;

class CVeyraCustomizeSheet : public QDialog {
 public:
  static constexpr int kHelpContext = 1510;
  explicit CVeyraCustomizeSheet(CMainFrame* frame);
  ~CVeyraCustomizeSheet() override;

  // The Toolbars page follows the bars (a bar made, deleted or shown elsewhere).
  void refreshToolbars();

 private:
  QWidget* toolbarsPage();
  QWidget* commandsPage();
  void fillCommands(int category);
  QToolBar* selectedBar() const;
  void updateButtons();
  void onNew();
  void onRename();
  void onDelete();
  void onReset();

  CMainFrame* frame_;
  ToolbarCustomizer* customizer_ = nullptr;
  QListWidget* bars_ = nullptr;
  QListWidget* categories_ = nullptr;
  QListWidget* commands_ = nullptr;
  QPushButton* rename_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* reset_ = nullptr;
};

}  // namespace veyra::shell
