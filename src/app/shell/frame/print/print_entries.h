#pragma once
// The application's print entries: the print dialog in its three opening modes (standard
// 32841, standard with the special preview 35024, the dialog's default 32912 and File > Print
// 57607 outside a design window), printing the active design at once (File > Print in a design
// window), the dialog's own close, and printer calibration (35025). At most one print dialog
// exists; it shows only over the design window it was opened for.
#include <QObject>
#include <functional>
#include <memory>

#include "app/shell/frame/commands/command_target.h"
#include "print_dialog.h"

struct IPattern;
struct IPrinterMgr;
struct IVeyraView;

namespace veyra::shell {

class CMainFrame;

class PrintEntries : public QObject {
 public:
  // The application's printer manager (no reference), or null.
  using Printers = std::function<IPrinterMgr*()>;
  PrintEntries(CMainFrame* frame, Printers printers);
  ~PrintEntries() override;

  static bool handles(int id);
  // Failures throw; the frame's handler shows them.
  void onCommand(int id);
  void update(int id, CommandState& state);

  // Prints the active design with the print dialog's settings without showing it; nothing
  // while a print dialog exists or no design window is active.
  void PrintActiveDesign();
  // A design window opened on design: the dialog, when there is one, is told. Failures throw.
  void NewPatternOpened(IPattern* design);
  // The dialog closed itself: it is let go, the open flag cleared.
  void OnPrintDialogClosed();
  bool dialogOpen() const { return open_; }
  IPrinterMgr* printerManager() const { return printers_(); }
  PrintDialog* dialog() const { return dialog_.get(); }

 private:
  bool hasPrinters() const;
  bool childFrameOpen() const;
  void openDialog(int id);
  std::unique_ptr<PrintDialog> makeDialog(IVeyraView* view, int id);
  void handPolygonHandler(IVeyraView* view);
  void prepareRunningCommand(class CVeyraView* active);
  void followActiveView();

  CMainFrame* frame_;
  Printers printers_;
  std::unique_ptr<PrintDialog> dialog_;
  bool open_ = false;
  unsigned int generation_ = 0;  // of the dialog now held: a late close of an earlier one is ignored
};

}  // namespace veyra::shell
