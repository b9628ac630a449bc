#pragma once
// The host's edit dialog: a tool bar with a button per edit plug-in (the active one checked),
// a tab per page of the active tool, the graphic parameters the tool last showed, and at the
// bar's end the colour the tools draw into the picture with. Keys the tool asked for go to the tool before
// any child of the dialog consumes them, except in a field that takes text; keys the frame's
// menus have short-cuts for (Edit Undo and Redo) reach the frame.
#include <QTabWidget>
#include <QToolBar>

#include "ui/dialogs/plugin_dlg.h"

class QActionGroup;
class QLabel;
class QToolButton;

namespace veyra::edithost {

class CEditHostModule;

class CEditHostDialog final : public dialogs::CVeyraCenteredPlugInDlg {
 public:
  explicit CEditHostDialog(CEditHostModule* host);
  ~CEditHostDialog() override;

  void addPage(QWidget* page, const QString& title);
  void removePage(QWidget* page);
  void setParameters(const QString& text);
  // The drawing colour's button: greyed without a picture to draw into, else its colour shown.
  void showDrawingColour(bool picture, unsigned int trcColour);
  void markActive(int moduleNr);
  QTabWidget* tabs() const { return tabs_; }
  QToolBar* toolBar() const { return bar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool ownsSelectAll(QEvent* e);

 private:
  CEditHostModule* host_;
  QToolBar* bar_;
  QActionGroup* group_;
  QTabWidget* tabs_;
  QWidget* parameters_;
  QLabel* parameterText_;
  QToolButton* colour_;
};

}  // namespace veyra::edithost
