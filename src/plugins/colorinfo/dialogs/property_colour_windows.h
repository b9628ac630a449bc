#pragma once
// The screen colour window of the colorway view (template 217), the background screen's
// window (237) with its source selection (239), and the small grey preview of a model.
//
// The colour window finds colours of the colour books by name: one hit is taken at once,
// several open the colour view manager's 5 x 5 search window, whose clicks come back as
// ObserverEvent_ColorBookColorClicked.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "framework/observer_impl.h"
#include "property_windows.h"

struct _structColor;
struct IImageModel;

namespace veyra::controls::thistlow {
class CThistlowCtrl;
}

namespace veyra::colorinfo {

// A clipboard colour's name "book:colour" splits only where it holds exactly one colon;
// otherwise the book is "---" and the whole name is the colour's.
bool splitClipboardColourName(const QString& name, QString* book, QString* colour);
// The colour-set pattern of Enter in the colour text: a text without "*" matches names that
// start with it.
QString screenColourSearchPattern(const QString& typed);

class CPropDialogScreenColor : public CPropertyWindow, public CObserverEmbedded<CPropDialogScreenColor> {
 public:
  static constexpr int kTemplate = 217, kColourText = 6018, kPropertyText = 6019, kBookList = 265, kColourField = 266;
  explicit CPropDialogScreenColor(CPackageDialog* page);
  ~CPropDialogScreenColor() override;

  void SetScreen(const ScreenProperties& p);
  void ShowScreen();
  void EnableButtons(bool on);
  void EndColorEdit() { endColourEdit(field_); }
  // Enter in the colour text: the books' colours whose names start with it ("*" any run).
  void SearchColor(const QString& typed);
  void OnColorChanged();
  bool Commit();

  // IObserverSink: a colour clicked in the search window.
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size);

  widgets::CVeyraEdit* nameField() const { return name_; }
  widgets::CVeyraEdit* colourText() const { return colourText_; }
  QLineEdit* propertyText() const { return property_; }
  QComboBox* bookList() const { return books_; }
  controls::huemark::CSingleColorCtrl* colour() const { return field_; }
  bool hasBookColor() const { return hasBookColor_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void OnCancel() override;

 private:
  void FillBookList();
  bool SelectBook(const QString& name);
  void showProperty(int property);
  void takeColour(const _structColor& c);
  void observeViewManager(bool on);

  ScreenProperties p_;
  QString colourTextValue_;
  bool hasBookColor_ = false;
  int opacity_ = 100;
  bool inEvent_ = false, observing_ = false;
  widgets::CVeyraEdit *name_ = nullptr, *colourText_ = nullptr;
  QLineEdit* property_ = nullptr;
  QComboBox* books_ = nullptr;
  controls::huemark::CSingleColorCtrl* field_ = nullptr;
  QCheckBox* compress_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QPushButton *ok_ = nullptr, *apply_ = nullptr, *cancel_ = nullptr;
};

// The background screen and its background structure: the structure's opacity (live, put
// back on Cancel), taking one from another design file (job 49), removing it (50), loading or
// unloading its model (51).
class CPropDialogBackground : public CPropertyWindow {
 public:
  static constexpr int kTemplate = 237, kColourField = 6028, kSlider = 6102, kTake = 6116, kRemove = 6117, kLoad = 6118;
  explicit CPropDialogBackground(CPackageDialog* page);

  void SetScreen(const ScreenProperties& p);
  void ShowScreen();
  void EnableButtons(bool on);
  void OnOpacityChanged(int value);
  void TakeStructureFromFile();
  void ApplyBackground();
  // Where the select window comes from (tests answer it themselves).
  using SelectRunner = std::function<short(CPropDialogBackground*, IPattern* source, const QString& path)>;
  static void setSelectRunner(SelectRunner runner);

  int opacity() const { return opacity_; }
  controls::slider::CGlideryCtrl* opacitySlider() const { return slider_; }
  QToolButton* removeButton() const { return remove_; }
  QToolButton* loadButton() const { return load_; }
  QToolButton* takeButton() const { return take_; }
  widgets::CVeyraEdit* nameField() const { return name_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void OnCancel() override;

 private:
  short structurePackage() const;
  void showLoadButton();

  ScreenProperties p_;
  bool structureLoaded_ = false;
  int opacity_ = 40, keptOpacity_ = 40;
  widgets::CVeyraEdit* name_ = nullptr;
  controls::huemark::CSingleColorCtrl* field_ = nullptr;
  QCheckBox* compress_ = nullptr;
  controls::slider::CGlideryCtrl* slider_ = nullptr;
  QToolButton *take_ = nullptr, *remove_ = nullptr, *load_ = nullptr;
  QPushButton *ok_ = nullptr, *apply_ = nullptr, *cancel_ = nullptr;
};

// A model's 8-bit lines, grey and scaled to the widget (the lines across, as the design shows
// them).
class CModelPreview : public QWidget {
 public:
  explicit CModelPreview(QWidget* parent);
  // The model at position of the package; nothing shown for one that is not 8 bits a pixel.
  void LoadModel(IPattern* design, unsigned short package, unsigned short position);
  void SetShow(bool on);
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage image_;
  bool show_ = false;
};

// The screen of another design that becomes the background structure (template 239, modal).
class CPropDialogBackgroundSelect : public dialogs::CResizingDialog {
 public:
  static constexpr int kTemplate = 239, kCombo = 6125, kPreview = 6120, kPathLabel = 6130, kOk = 11119,
                       kTakeSelection = 11120;
  explicit CPropDialogBackgroundSelect(QWidget* parent);
  ~CPropDialogBackgroundSelect() override;

  void SetSource(IPattern* design, const QString& path);
  // The screen taken, -1 when none.
  short selectedScreen() const { return selected_; }
  controls::thistlow::CThistlowCtrl* combo() const { return combo_; }
  QPushButton* okButton() const { return ok_; }
  CModelPreview* preview() const { return preview_; }
  void reject() override;

 private:
  void FillCombo();
  void OnScreenSelected(short screen);
  void takeSelection();

  ComPtr<IPattern> source_;
  QString path_;
  short selected_ = -1;
  controls::thistlow::CThistlowCtrl* combo_ = nullptr;
  CModelPreview* preview_ = nullptr;
  QLabel* pathLabel_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace veyra::colorinfo
