#pragma once
// The print library's modeless print dialog as the application's print entries drive it: one
// dialog over one design view, made by the class the print library registers when it loads.
// While no class is registered the entries that need the dialog are greyed.
#include <functional>
#include <memory>

class QWidget;
struct IPattern;
struct IPolygonHandler;
struct IPrinterMgr;
struct IVeyraView;

namespace veyra::shell {

class PrintDialog {
 public:
  enum class Show { Hide, Show, Maximized, Restored };
  struct Setup {
    QWidget* mainWindow = nullptr;
    IVeyraView* view = nullptr;
    IPrinterMgr* printers = nullptr;
    IPattern* pattern = nullptr;
    bool standardMode = false;
    bool specialPreview = false;
    // The dialog calls it, from any thread, when the user closed it; the entries then let
    // the dialog go on the user-interface thread.
    std::function<void()> closed;
  };

  virtual ~PrintDialog() = default;
  // The modeless window; a failure throws CVeyraException.
  virtual void create() = 0;
  virtual bool hasWindow() const = 0;
  virtual void destroyWindow() = 0;
  virtual void setPolygonHandler(IPolygonHandler* handler) = 0;
  virtual void show(Show how) = 0;
  // Whether the dialog was opened for this view (null: no design view is active).
  virtual bool checkViewForOwn(IVeyraView* view) = 0;
  // Prints the design with the dialog's settings, as its Start would; false when the dialog
  // would not print now (its Start greyed, or its layout changed), which is then to be seen.
  virtual bool start() = 0;
  // As the window's close.
  virtual void close() = 0;
  // A design was opened while the dialog is up: its chooser of designs offers it too.
  virtual void newPatternOpened(IPattern* design) = 0;
};

using PrintDialogClass = std::function<std::unique_ptr<PrintDialog>(const PrintDialog::Setup&)>;
// The print library registers its dialog; an empty class withdraws it. colouring: the dialog
// has its colouring mode (35024 needs it, and the colouring print-preview control).
void registerPrintDialogClass(PrintDialogClass dialogClass, bool colouring = false);
bool printDialogHasColouring();
const PrintDialogClass& printDialogClass();

}  // namespace veyra::shell
