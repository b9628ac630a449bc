#pragma once
// The colorway view's screen page (template 11138): beside what the screen page collects, the
// colour can be found by name in the colour books (one hit is taken at once, several open the
// colour view manager's 5 x 5 search window, whose clicks come back as
// ObserverEvent_ColorBookColorClicked), and the field shows the colour's book name or its values
// in the user's colour model, and the colour's property. A name the main package has already
// does not disable OK here.
#include "add_screen_page.h"
#include "framework/observer_impl.h"

struct _structColor;

namespace veyra::colorinfo {

class CAddScreenDialogColor : public CAddScreenPage, public CObserverEmbedded<CAddScreenDialogColor> {
 public:
  static constexpr int kTemplate = 11138;
  static constexpr int kBookList = 265, kColourText = 6018, kPropertyText = 6019;
  static constexpr int kAllBooksText = 230, kSearchTitle = 40026;

  CAddScreenDialogColor(CColorInfoDialog* owner, CAddDialog* dialog, QWidget* parent);
  ~CAddScreenDialogColor() override;

  void Refresh() override;
  void EnableControls(bool enable) override;

  // Return in the colour text: the books' colours whose names match the typed text ("*" any
  // run of characters).
  void SearchColour(const QString& typed);
  // The field's colour changed (its ColorChanged event).
  void OnColourChanged();

  // IObserverSink: a colour clicked in the search window.
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size);

  QComboBox* bookList() const { return books_; }
  widgets::CVeyraEdit* colourText() const { return colourText_; }
  QString propertyText() const;
  bool fromBook() const { return fromBook_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void blotchTicked(bool ticked) override;

 private:
  void FillBookList();
  void SelectBook(const QString& name);
  // The colour text: the book colour's name, or the field's values in the colour model.
  void RefreshColourText();
  void showProperty(long property);
  void takeBookColour(const _structColor& c);
  void CheckName();
  void OnBookSelected();
  // The page hears the colour view manager while its search window may send clicks.
  void observeViewManager();

  QComboBox* books_ = nullptr;
  widgets::CVeyraEdit* colourText_ = nullptr;
  QLineEdit* property_ = nullptr;
  bool fromBook_ = false;
  QString colourTextValue_;
  bool observingManager_ = false;
  bool inEvent_ = false;
};

// The property's text number: 0 to 9 are 299 to 308, 100 (opaque) 309; other values none (0).
int propertyTextNumber(long property);
// A colour-clipboard name "book:colour" split at its first colon; false without one.
bool splitClipboardName(const QString& name, QString* book, QString* colour);
// The colour books by name, then "---", then the all-books entry.
void fillColourBookList(QComboBox* books);
// A colour without a book name as text: its values in the user's colour model (Lab, RGB or
// LCh), in the module's formats 220 to 222, of the colour as the design keeps it.
QString colourValuesText(const float xyz[3]);
// The colour-set pattern of a typed search: "*" and "%" match any run of characters, every
// other character stands for itself.
QString searchPattern(const QString& typed);

}  // namespace veyra::colorinfo
