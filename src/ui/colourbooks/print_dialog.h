#pragma once
// The print dialog of a colour-book browser window: the printer panel, columns and rows per
// page, the printable page and block sizes, a two-line header, the block labels and whether
// all colours or one page from the first shown block are printed. Print draws the pages on
// the print surface (print_blocks.h); Escape or Break stops after the current block. Every
// change of columns or rows goes to the browser's grid and its set's stored size at once.
#include <QDialog>
#include <functional>
#include <vector>

#include "framework/interfaces/tessaly_ctrl.h"
#include "platform/com_ptr.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
struct IPrinter;
struct IPrinterMgr;
struct IPrintingOutOfProcess;

namespace veyra::fields {
class CDimensionField;
}
namespace veyra::print {
class CPrinterSettingsUI;
}
namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::swatchery {

class CColorViewDialog;

inline constexpr int kPrintTemplate = 213;

class CColorViewPrintDialog : public QDialog {
 public:
  CColorViewPrintDialog(CColorViewDialog* browser, const std::vector<ColorEntry>& entries, int columns, int rows,
                        QWidget* parent, IPrinterMgr* printers, long firstBlock);
  ~CColorViewPrintDialog() override;

  void computePageSizes();
  void computeBlockSizes();
  void print();

  print::CPrinterSettingsUI* panel() const { return panel_; }
  widgets::CVeyraEdit* columnsEdit() const { return columns_; }
  widgets::CVeyraEdit* rowsEdit() const { return rows_; }
  fields::CDimensionField* pageWidthField() const { return pageWidth_; }
  fields::CDimensionField* pageHeightField() const { return pageHeight_; }
  fields::CDimensionField* blockWidthField() const { return blockWidth_; }
  fields::CDimensionField* blockHeightField() const { return blockHeight_; }
  QCheckBox* headerCheck() const { return header_; }
  QCheckBox* textCheck() const { return text_; }
  QCheckBox* allCheck() const { return all_; }
  QLineEdit* header1Edit() const { return header1_; }
  QLineEdit* header2Edit() const { return header2_; }
  QPushButton* printButton() const { return print_; }
  // The surface the pages go to; tests give their own.
  void setSurfaceMaker(std::function<ComPtr<IPrintingOutOfProcess>(bool filePrinter)> make) {
    makeSurface_ = std::move(make);
  }

 protected:
  // F1 opens the window's help topic.
  bool event(QEvent* e) override;

 private:
  void buildControls();
  void headerToggled();
  ComPtr<IPrinter> selectedPrinter() const;
  void printJob(IPrinter* printer);

  CColorViewDialog* browser_;
  const std::vector<ColorEntry>& entries_;
  long firstBlock_;
  ComPtr<IPrinterMgr> printers_;
  int startColumns_, startRows_;
  print::CPrinterSettingsUI* panel_ = nullptr;
  widgets::CVeyraEdit* columns_ = nullptr;
  widgets::CVeyraEdit* rows_ = nullptr;
  fields::CDimensionField* pageWidth_ = nullptr;
  fields::CDimensionField* pageHeight_ = nullptr;
  fields::CDimensionField* blockWidth_ = nullptr;
  fields::CDimensionField* blockHeight_ = nullptr;
  QCheckBox* header_ = nullptr;
  QCheckBox* text_ = nullptr;
  QCheckBox* all_ = nullptr;
  QLineEdit* header1_ = nullptr;
  QLineEdit* header2_ = nullptr;
  QPushButton* print_ = nullptr;
  std::function<ComPtr<IPrintingOutOfProcess>(bool)> makeSurface_;
};

}  // namespace veyra::swatchery
