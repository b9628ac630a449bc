#pragma once
// The raster list of one machine or one kind of machine, for one screen mesh or all: rasters
// added, changed and deleted straight in the raster list database (behind a question, with no
// undo), the list exchanged as an XML file, the foreign machines kept, and one raster chosen
// for the caller.
#include <QString>
#include <vector>

#include "framework/interfaces/nelcourt.h"
#include "framework/qv_error.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"
#include "ui/selection/raster_values.h"

class QPushButton;
class QTreeWidget;

namespace veyra::selection {

class CRasterListDlg : public dialogs::CVeyraCenteredResizingDialog {
 public:
  enum Button : int {
    Add = 21207,
    Delete = 21208,
    Modify = 21209,
    Import = 21210,
    Export = 21211,
    AddMachine = 21212,
    DeleteMachine = 21215,
  };

  CRasterListDlg(const QString& device, const QString& screen, QWidget* parent = nullptr);
  ~CRasterListDlg() override;

  // The raster chosen (valid after OK).
  const RasterValues& current() const { return current_; }

  // For tests: the list, the keys of its shown columns, a button.
  QTreeWidget* list() const { return list_; }
  const std::vector<int>& shownKeys() const { return keys_; }
  const std::vector<RasterValues>& rows() const { return rows_; }
  QPushButton* button(int id) const;
  int lastSorted() const { return lastSorted_; }
  bool ascending() const { return ascending_; }

 protected:
  bool event(QEvent* e) override;

 private:
  INelcourt* database();
  bool canAdd();
  void fillList();
  void selectCurrent();
  void setRasterButtons(bool on);
  void clicked();
  void activated();
  void headerClicked(int column);
  void addRaster();
  void modifyRaster();
  void deleteRaster();
  void exchange(bool import);
  void addMachine();
  void tellLeftOut(IQVError* reports);
  void deleteMachine();
  QPushButton* addButton(int id, const QString& text);

  const QString device_, screen_;
  QTreeWidget* list_;
  std::vector<int> keys_;           // the database's sort key of each shown column
  std::vector<RasterValues> rows_;  // each row's values as read
  RasterValues current_;
  int lastSorted_ = 1;  // in shown positions
  bool ascending_ = true;
  ComPtr<INelcourt> database_;
  std::vector<QPushButton*> buttons_;
};

}  // namespace veyra::selection
