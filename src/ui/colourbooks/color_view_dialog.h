#pragma once
// The colour-book browser window: the colours of one colour set (or a plain list of colours)
// as a grid of colour blocks (the colour block view, control 201), with a menu bar, a toolbar
// and a context menu. One class serves a colour view (one window per open book or card) and
// the colour clipboard (clipboard mode: the card "Clipboard", book commands removed, closing
// only hides it). The window keeps each colour's full record beside the entry the grid shows,
// so that writes to the database start from the record, not from the entry's cut names.
// Structure, fills, title, rows and columns in color_view_dialog.cpp; menus, toolbar and the
// update rules in color_view_commands.cpp.
#include <QList>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "framework/interfaces/color_set.h"
#include "framework/interfaces/tessaly_ctrl.h"
#include "framework/interfaces/trash_cb.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
struct IColorView;
struct IPrinterMgr;

namespace veyra::controls::colour_blocks {
class CTessalyCtrl;
}

namespace veyra::swatchery {

class CColorBookEditDialog;
class CColorBookFindDialog;
class CRowsColsDialog;

// The template of the window, its grid control and its menus and bar.
inline constexpr int kBrowserTemplate = 201;
inline constexpr int kGridControl = 201;
inline constexpr int kToolBar = 202;
inline constexpr int kContextMenu = 215;

// What the update rules read of the window.
struct CommandContext {
  bool empty = true, readOnly = false, clipboard = false, setName = false;
  long selected = 0;      // blocks selected in the grid
  long current = -1;      // the current index
  unsigned printers = 0;  // printers the printer manager reports
  bool monitorGamut = false, printerGamut = false;
};
// Whether command id is enabled by its update rule (commands without one: true).
bool commandRule(int id, const CommandContext& c);

class CColorViewDialog : public dialogs::CResizingDialog,
                         public ComEmbedded<CColorViewDialog, ITrashCB, CQVErrorImpl, CObserverImpl<CColorViewDialog>> {
 public:
  CColorViewDialog(bool clipboardMode, IColorSet* colorSet, IColorView* view, QWidget* parent);
  ~CColorViewDialog() override;

  QString GetDialogProfileEntry() const override;

  // Fills (sort order 0 keeps the given order).
  void fillFromColorSet(_EColorSetType type, const QString& name, bool readOnly, const QList<_structColor>& colours,
                        unsigned rows, unsigned columns, int sortOrder = 0);
  void fillWithColors(const QString& title, const QList<_structColor>& colours, unsigned rows, unsigned columns,
                      bool readOnly = true);
  // A colour the clipboard took: appended to the grid.
  void appendClipboardColor(const _structColor& colour);
  // The shown set again from the database, in the window's sort order.
  void reloadColors();

  QString setName() const { return setName_; }
  _EColorSetType setType() const { return setType_; }
  bool clipboardMode() const { return clipboard_; }
  bool readOnly() const { return readOnly_; }
  const QList<_structColor>& colours() const { return colours_; }
  const std::vector<ColorEntry>& entries() const { return entries_; }
  long currentIndex() const { return current_; }
  void setCurrentIndex(long i);

  // Rows and columns: applied to the grid and, with a set name, stored with the set.
  void applyRowsCols(int rows, int columns);
  int storedRows() const;
  int storedColumns() const;
  void restoreRowsCols();
  void enableColorToolTips(bool on);

  void enableClose(bool on);
  bool closeEnabled() const { return closeEnabled_; }
  void setPrinterMgr(IPrinterMgr* printers);
  IPrinterMgr* printerMgr() const { return printers_.Get(); }

  // The commands: the update rules applied to every menu and the toolbar.
  void updateCommands();
  QAction* commandAction(int id) const;
  QMenuBar* menuBar() const { return menuBar_; }
  QToolBar* toolBar() const { return toolBar_; }
  QMenu* contextMenu() const { return contextMenu_; }
  CommandContext commandContext() const;
  void runCommand(int id);
  CRowsColsDialog* rowsColsDialog() const { return rowsCols_; }

  // Sorting (color_view_finding.cpp): order 1 is the database's colour order, 2 to 4 the
  // window's comparisons A to C; the active order chosen again returns to 0.
  void sortBy(int order);
  int sortOrder() const { return sortOrder_; }
  // Finds a colour by name from behind the selected one, backwards with Shift; the index
  // found (selected and shown) or -1 (information 24 when nothing matched).
  long findColor(const QString& text, bool exact, bool backward);
  // Selects the nearest colour in lightness, chroma or hue (channel 0, 1, 2; direction 0
  // larger, 1 smaller), or in a numbered book's field (direction 0 smaller, 1 larger).
  void stepToNeighbour(int channel, int direction);
  void stepToNumberedNeighbour(int field, int direction);
  CColorBookFindDialog* findDialog() const { return find_.get(); }
  bool option(int id) const;

  // The prompts the commands ask through; tests give their own.
  struct Prompts {
    // A name prefilled with the initial text, with a title and a label when given; none:
    // Cancel.
    std::function<std::optional<QString>(const QString& initial, const QString& title, const QString& label)> name;
    std::function<QString(bool open)> files;  // paths joined by "|"; empty: Cancel
    std::function<QString()> book;            // a stored book name; empty: Cancel
  };
  void setPrompts(Prompts p) { prompts_ = std::move(p); }

  // The commands on whole books (color_view_books.cpp).
  void newBook();
  void openOtherBook();
  void saveAs();
  void importBooks();
  void exportXml();
  // The print dialog on the shown colours (print_dialog.cpp), modal.
  void printColours();

  // Single colours (color_view_editing.cpp). The edit panel's three operations write the new
  // id into the colour.
  void appendColor(_structColor& colour, bool dropped);
  void insertEditedColor(_structColor& colour);
  void applyEditedColor(const _structColor& colour);
  // False when the user keeps what another workstation stored of the shown colour since the
  // book was loaded (the window then shows the stored book) or cancels; gone tells that the
  // book holds no colour of its name any more.
  bool mayOverwrite(const _structColor& shown, bool* gone);
  // Stores the current colour, deleted elsewhere, again at its place.
  void storeAgain(const _structColor& colour);
  void showEditPanel();
  CColorBookEditDialog* editPanel() const { return edit_; }
  void deleteSelectedColors();
  void deleteAllColors();
  void copyToClipboard(bool all);
  void copyToBook(bool all);
  void dropColor(const ColorEntry& e);
  long nextColorNumber() const;
  // The context menu's rules for n selected blocks; showContextMenu pops it up at the cursor.
  void prepareContextMenu();
  void showContextMenu();
  void selectionChanged();
  // The current entry as the edit panel takes it (empty with the shown set's name without one).
  _structColor currentColour() const;

  // ITrashCB: a drop on the trash deletes the selected colours (asking first).
  HRESULT OnRemoveItem() override;
  HRESULT OnQueryRemoveItem(int* allowed) override;

  controls::colour_blocks::CTessalyCtrl* grid() const { return grid_; }
  ITessalyCtrl* gridControl() const { return control_; }

  // The window's close: hides it; a book's window then ends its colour view.
  void closeWindow();
  // Inside its own close, which ends it: it is deleted once that has returned.
  bool closing() const { return closing_; }

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void buildCommands();
  QMenu* addMenu(const QString& title, std::initializer_list<int> ids);
  bool handled(int id) const;
  void clear();
  void showEntries();
  void updateTitle();
  _EColorSetType storeType() const;
  void connectGrid();
  void runFind();
  void findAgain(bool backward);
  bool neighbourCommand(int id);
  void toggleOption(int id);
  long firstSelected() const;
  void jumpTo(long index);
  std::optional<QString> askName(const QString& initial, const QString& title = {}, const QString& label = {});
  // A name under the name rule, asked until it is accepted; none after Cancel.
  std::optional<QString> askValidName(const QString& initial);
  QString chooseBook();
  IColorView* requireView() const;
  void importTextBook(const QString& path, bool& stop);
  void reloadTarget(const QString& book);
  QList<long> chosenIndices(bool all, bool& go);
  std::optional<QString> askDropName(int labelId);
  void trashDrag(bool start);

  bool clipboard_;
  ComPtr<IColorSet> colorSet_;
  ComPtr<IColorView> view_;
  ComPtr<IPrinterMgr> printers_;
  QString setName_, title_;
  _EColorSetType setType_ = ColorSetType_Book;
  bool readOnly_ = false;
  QList<_structColor> colours_;
  std::vector<ColorEntry> entries_;
  long current_ = -1;
  int sortOrder_ = 0;
  bool showText_ = true, showLab_ = false, showSlider_ = true, showMonitor_ = false, showPrinter_ = false;
  bool closeEnabled_ = true;
  bool freeList_ = false;  // the last fill was a plain list of colours
  bool observingSet_ = false;
  bool busy_ = false;
  bool closing_ = false;
  controls::colour_blocks::CTessalyCtrl* grid_ = nullptr;
  ITessalyCtrl* control_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  std::multimap<int, QAction*> actions_;
  CRowsColsDialog* rowsCols_ = nullptr;
  std::unique_ptr<CColorBookFindDialog> find_;
  CColorBookEditDialog* edit_ = nullptr;
  Prompts prompts_;
  bool sendToPicker_ = true;
};

}  // namespace veyra::swatchery
