#pragma once
// The file property command's dialog: the design's descriptive texts from its comments, its
// file times, screens and colorways, and the design information (keywords, classification
// from the system database's lookup tables, counts, orders). Customer and design are free
// texts, or, in database mode (a published time registration and a system database), a customer
// and one of its projects from the database, the project giving the design's identification
// (the program publishes no time registration, so users get the free texts). The keywords and the lookup tables are
// edited in the entries dialog, the orders in the orders dialog; the buttons of the tables are greyed without a system
// database. Its controls keep the control numbers as object names.
#include <QStringList>

#include "framework/interfaces/design_info_converter.h"
#include "platform/guid.h"
#include "ui/dialogs/plugin_dlg.h"

class QAbstractButton;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace veyra::fileproperty {

class CFilePropertyModule;
enum class Lookup : int;

inline constexpr int kFilePropertyDlgTemplate = 201;
inline constexpr int kFilePropertyHelpContext = 1140;
namespace ctl {
inline constexpr int Customer = 220, Design = 217, Order = 221, Remarks = 216, ChartRemarks = 215, Date = 218,
                     LastChange = 219, FreeText1 = 213, FreeText2 = 214, Keywords = 212, KeywordsButton = 211,
                     FirstOrder = 223, OrdersButton = 235, Collection = 206, PrintingProcess = 208,
                     DigitalPrintingProcess = 224, DyestuffGroup = 207, Colours = 236, Screens = 237, Colorways = 204,
                     DesignColorways = 238, Number = 209, ScreenList = 222, ColorwayList = 225, CollectionsButton = 231,
                     PrintingProcessesButton = 232, DigitalPrintingProcessesButton = 233, DyestuffGroupsButton = 234,
                     CustomerChoice = 229, ProjectChoice = 230;
}  // namespace ctl

// What the command reads from the dialog.
struct FilePropertyValues {
  QString order, design, date, customer, chartRemarks, remarks;
  GUID project{};
  QString freeText1, freeText2, keywords, colours, colorways, number;
  QString collection, printingProcess, digitalPrintingProcess, dyestuffGroup;
  QStringList orders;
};

class CFilePropertyDialog final : public dialogs::CVeyraCenteredPlugInDlg {
 public:
  explicit CFilePropertyDialog(CFilePropertyModule* command);

  // Everything from the design again: comments, project, design information, lookups, the
  // screen and colorway lists and the file times. A failure is shown; what was loaded stays.
  void Load();
  FilePropertyValues values() const;
  QLineEdit* edit(int id) const;
  QComboBox* combo(int id) const;
  QAbstractButton* button(int id) const;

 protected:
  bool event(QEvent* e) override;

 private:
  void loadCustomerAndProject(const QString& customer);
  void fillProjects(const QString& select);
  void takeProject();
  void chooseCustomer();
  void loadDesignInfo(IPattern* design, int screens, int colorways);
  void loadLookups(const DesignInfoValues& info);
  void fillLookup(Lookup table, QComboBox* box);
  void selectLookup(Lookup table, QComboBox* box, const QString& value);
  void loadScreens(IPattern* design, int screens);
  void loadColorways(IPattern* design, int screens);
  void loadFileTimes(IPattern* design);
  void addButtons(QGridLayout* grid, int row);
  void chooseKeywords();
  void editOrders();
  void editLookup(int lookupIndex);

  CFilePropertyModule* command_;
  GUID project_{};
  QStringList orders_;
  bool databaseMode_ = false;
};

}  // namespace veyra::fileproperty
