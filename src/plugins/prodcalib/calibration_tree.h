#pragma once
// The tree of customers and their production calibrations in the production calibration
// window. It renames, copies, moves and deletes by itself through the calibration database,
// and asks its owner (the dialog) for everything that involves a calibration's values:
// loading, saving, removing, describing. Names are kept whole; the label editor takes 48
// characters.
#include <QPersistentModelIndex>
#include <QString>

#include "ui/widgets/library_tree.h"

struct ICalibrator;

namespace veyra::prodcalib {

inline constexpr int kMaxNameLength = 48;

// The key of the owner's calls: customer, calibration, marker ("C" marks a copy).
struct CStringTriple {
  QString customer, calibration, marker;
};

// What the tree asks of its dialog; the dialog's message numbers name each call.
class CalibrationTreeOwner {
 public:
  virtual ~CalibrationTreeOwner() = default;
  // 2054: show this calibration; pending: a new item the database does not hold yet.
  virtual int OnSelect(const CStringTriple& key, bool pending) = 0;
  virtual int OnRemove(const CStringTriple& key) = 0;                   // 2055, negative: not removed
  virtual int OnGetId(const CStringTriple& key) = 0;                    // 2058, negative: none
  virtual int OnSave(const CStringTriple& key, bool newlyCreated) = 0;  // 2059, negative: not saved
  virtual void OnDescription() = 0;                                     // 2060
  virtual void OnRefreshCMYK() = 0;                                     // 2065
  virtual void OnRefreshTree() = 0;                                     // 2067
  virtual void OnNew() = 0;                                             // 2068
  virtual void OnSetMode(int mode) = 0;                                 // 2070
  virtual void OnImport() = 0;                                          // 2061
  virtual int OnExport(const CStringTriple& key) = 0;                   // 2069, the key empty: all
  virtual void ClearPagesModified() = 0;
};

class CCalibrationTreeCtrl final : public widgets::LibraryTree {
 public:
  enum Kind { None = -1, Calibration = 0, CustomerWithCalibrations = 1, CustomerAlone = 2 };
  enum Image { CustomerImage = 0, CalibrationImage = 1, CMYKImage = 2 };
  // The context menu's commands.
  enum Command {
    Delete = 32769,
    Copy = 32770,
    Rename = 32771,
    NewCustomer = 32772,
    Paste = 32773,
    Import = 32775,
    Save = 32776,
    Description = 32777,
    NewFromTemplate = 32778,
    Export = 32780,
    ExportAll = 32781,
    NewProduction = 32782,
    NewCMYK = 32783,
    Refresh = 32784
  };

  explicit CCalibrationTreeCtrl(CalibrationTreeOwner* owner, QWidget* parent = nullptr);

  // Every customer of the database with its calibrations, CMYK bundles marked; the customers
  // that were open stay open and the selection stays (or goes to its customer when gone).
  void Fill(ICalibrator* calibrator);
  // A calibration known to be stored, shown without reading the database (which may be gone).
  void ShowStored(const QString& customer, const QString& calibration);
  Kind GetSelectionKind() const;
  CStringTriple GetSelectionNames() const;
  void SelectByNames(const QString& customer, const QString& calibration);
  bool SelectCalibration(const QString& customer, const QString& calibration);
  const CStringTriple& previousCalibration() const { return previous_; }
  bool labelEditing() const { return editing_; }
  // The commands as the menu and the keys run them.
  void run(Command command);
  // Which menu entries the menu opened at this point offers.
  bool commandEnabled(Command command, bool onEmptySpace) const;
  QTreeWidgetItem* calibrationItem(const QString& customer, const QString& calibration) const {
    return recordItem(customer, calibration);
  }
  // The drop of the dragged calibration on target (a customer or a calibration).
  void dropOn(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
  void startLabelEdit(QTreeWidgetItem* item);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void startDrag(Qt::DropActions actions) override;
  void dropEvent(QDropEvent* e) override;

 private:
  static CStringTriple namesOf(const QTreeWidgetItem* item);
  QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& text, Image image);
  static QTreeWidgetItem* newItem(const QString& text, Image image);
  void endLabelEdit(QTreeWidgetItem* item, const QString& text);
  void restartEdit(QTreeWidgetItem* item);
  void renameCustomer(QTreeWidgetItem* item, const QString& newName);
  void nameCalibration(QTreeWidgetItem* item, const QString& newName);
  void dropPendingItem(QTreeWidgetItem* item);
  void newCustomer();
  void newCalibration(int kind);
  void rename();
  void copy();
  void paste();
  void remove();
  void describe();
  void refresh();
  void step(int direction);
  void selectNearest(const CStringTriple& names);

  CalibrationTreeOwner* owner_;
  CStringTriple beforeEdit_;
  CStringTriple lastClick_;
  CStringTriple previous_;
  CStringTriple copySource_;
  int copyImage_ = CalibrationImage;
  bool hasCopySource_ = false;
  QPersistentModelIndex edited_;
  bool editing_ = false;
  bool newCustomerPending_ = false;
  bool newCalibrationPending_ = false;
  unsigned fills_ = 0;  // counts the fills, to tell a press that the tree was filled under it
};

}  // namespace veyra::prodcalib
