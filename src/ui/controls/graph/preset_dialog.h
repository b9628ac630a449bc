#pragma once
// The graph presets of one graph type: the named curves of the graph store, loaded into the
// graph editor, saved from it, deleted, renamed in place, and moved to and from curve files.
// Modal; Load is the only way it ends accepted, and then resultName() names the preset.
#include <QDialog>
#include <QString>

#include "framework/interfaces/graph_area.h"

class QLineEdit;
class QListWidget;
class QPushButton;
struct IDBGraphs;

namespace veyra::controls::graph {

// The dialog's control ids.
enum PresetControl : int {
  PresetList = 221,
  PresetName = 222,
  PresetLoad = 203,
  PresetSave = 204,
  PresetDelete = 205,
  PresetImport = 21129,
  PresetExport = 21130,
};

class CGraphPresetDlg : public QDialog {
 public:
  // control: the graph editor's window (it hears the value-changed request); graph: its curve.
  CGraphPresetDlg(QWidget* control, IGraphArray* graph, int graphType, bool loadAllowed);
  ~CGraphPresetDlg() override;

  QString resultName() const { return result_; }
  QListWidget* list() const { return list_; }
  QLineEdit* nameEdit() const { return name_; }
  QPushButton* commandButton(PresetControl id) const;

  // The commands, as their buttons run them (each under the handler catch).
  void load();
  void save();
  void remove();
  void importFile();
  void exportFile();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void fillList();
  void selectionChanged(int row, bool secondClick);
  void editEnded(int row);
  void putBack(int row);
  QString chooseFile(bool open);

  QWidget* control_;
  IGraphArray* graph_;
  int type_;
  bool loadAllowed_;
  QLineEdit* name_;
  QListWidget* list_;
  QString result_, preEdit_;
  int remembered_ = 0;
  int pressRow_ = -1;
};

}  // namespace veyra::controls::graph
