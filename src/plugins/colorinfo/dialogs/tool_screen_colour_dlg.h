#pragma once
// A colour book's colour looked up by name for a screen (template 11149): a combo box of the
// books (6146) and an edit of the name or a pattern (6147, "*" any run of characters; a text
// without one matches the names that begin with it). Return searches: one match ends the
// dialog with OK at once, several open the colour views' search window of 5 x 5 colours and
// a click there ends it, none shows 4846 and keeps it open. Escape, anywhere, is Cancel.
// After OK the book and the colour's full name are read; the dialog only chooses. Its caller
// waits for it without blocking the other windows: the search window must take clicks.
#include <QRect>
#include <QString>

#include "framework/observer_impl.h"
#include "ui/dialogs/resizing_dialog.h"

class QComboBox;
struct IColorViewManager;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::colorinfo {

class CEditScreenColorDlg : public dialogs::CVeyraCenteredResizingDialog,
                            public CObserverEmbedded<CEditScreenColorDlg> {
 public:
  static constexpr int kTemplate = 11149;
  static constexpr int kBookCombo = 6146, kNameEdit = 6147;

  // rect: where the dialog places itself (screen coordinates); empty keeps it centred.
  CEditScreenColorDlg(const QString& book, const QString& colour, const QRect& rect, QWidget* parent);
  ~CEditScreenColorDlg() override;

  QString GetColorName() const { return colour_; }
  QString GetColorBookName() const { return book_; }

  // The search pattern of a typed text: "*" appended when it holds none, then every "*" a "%".
  static QString SearchPattern(const QString& typed);

  // IObserverSink: a colour clicked in the search window ends the dialog with its name.
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size);

  QComboBox* books() const { return books_; }
  widgets::CVeyraEdit* edit() const { return edit_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void reject() override;

 private:
  void fillBooks();
  void onBookSelected();
  void search(const QString& typed);
  void observeManager(IColorViewManager* manager);
  // Ends the dialog from its own event loop, after the search window's close box is back.
  void finishLater(bool ok);
  void finish(bool ok);

  QComboBox* books_;
  widgets::CVeyraEdit* edit_;
  QString colour_, book_;
  QRect rect_;
  // The edit's selection as Return found it (the edit finishes its text before it tells).
  int selectionStart_ = -1, selectionLength_ = 0;
  bool observing_ = false;
  bool busy_ = false;
  bool finishing_ = false;
};

}  // namespace veyra::colorinfo
