#pragma once
// The invert window of a package page's current screen (template 236): tone values 1 to 255
// become 256 - v; an empty pixel (0) stays empty (6113) or takes the fill value (6112, full
// tone unless the colour field gives another). A screen of two shades swaps its two levels
// (only fill then), a virtual one cannot be filled. The preview (2005) shows the table in the
// design view through the command's value-table preprocessor; Apply records it as job 48 and
// lets the command run it, the window staying open. The page makes the window, hands it its
// current screen and destroys it to close it.
//
// A screen of 12-bit values is not changed by the job (its table holds 256 entries): preview
// and Apply are off there, and say why.
#include <QPointer>
#include <vector>

#include "framework/interfaces/single_color.h"
#include "ui/dialogs/plugin_dlg.h"

class QCheckBox;
class QLabel;
class QMimeData;
class QRadioButton;
struct IRenderPipeline;
struct IVeyraView;

namespace veyra::controls::huemark {
class CSingleColorCtrl;
}

namespace veyra::colorinfo {

class CColorInfoModifier;
class CPackageDialog;

class CInvertDlg : public dialogs::CVeyraCenteredPlugInDlg {
 public:
  static constexpr int kTemplate = 236, kHelpContext = 1196;
  static constexpr int kFillButton = 6112, kKeepEmptyButton = 6113, kColourField = 6014, kColourLabel = 6069,
                       kPreviewBox = 2005;

  // The 256 entries of the inversion (the job's; the preview takes their low 8 bits).
  static std::vector<unsigned short> ValueTable(bool twoShades, bool keepEmpty, unsigned short fill);

  CInvertDlg(CColorInfoModifier& command, CPackageDialog& page);
  ~CInvertDlg() override;

  void SetScreen(unsigned short screen);
  void SetApplyEnabled(bool enable);
  void MarkClosingWithDesign() { closingWithDesign_ = true; }
  unsigned short screen() const { return screen_; }
  unsigned short fillValue() const { return fillValue_; }
  bool previewShown() const { return previewOn_; }

  void OnApply() override;
  void OnCancel() override;

  QCheckBox* previewBox() const { return preview_; }
  QRadioButton* fillButton() const { return fill_; }
  QRadioButton* keepEmptyButton() const { return keepEmpty_; }
  QWidget* colourField() const;
  QLabel* colourLabel() const { return label_; }

 protected:
  bool event(QEvent* e) override;

 private:
  void initialise();
  bool twoShades() const;
  bool isVirtual() const;
  bool wideValues() const;
  // Preview and Apply follow the design's lock, the page's wish and the screen's values.
  void refreshApply();
  void showFillField(bool show);
  void showScreenColour();
  void onRadio();
  void onColourChanged();
  void onDragEnter(const QMimeData* data);
  void onPreviewToggled(bool on);
  void showPreview();
  void removePreview(bool update);
  std::vector<unsigned short> table() const;

  CColorInfoModifier& command_;
  QPointer<CPackageDialog> page_;
  unsigned short package_ = 0;
  unsigned short screen_ = 0;
  unsigned short fillValue_ = 255;
  _SingleColorKey fillRecord_;
  bool closingWithDesign_ = false;
  bool firstShow_ = true;
  bool previewOn_ = false;
  bool applyWanted_ = true;
  QRadioButton* fill_ = nullptr;
  QRadioButton* keepEmpty_ = nullptr;
  QCheckBox* preview_ = nullptr;
  QLabel* label_ = nullptr;
  ISingleColor* field_ = nullptr;  // owned by its Qt parent
};

}  // namespace veyra::colorinfo
