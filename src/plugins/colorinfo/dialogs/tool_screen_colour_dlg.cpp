/*
 * Finds a colour of a colour book from a typed name or pattern and gives back the book and the
 * full name. Showing the dialog fills the book list; Return in the edit runs search, which ends
 * the dialog, reports that nothing matched, or opens the colour views' search window, whose click
 * comes back through InformedAction. The ways out give that window its close box back and then
 * meet in finishLater, which queues finish; finish stops observing and sets the result.
 * AskBookColourName wraps all this in a local event loop.
 */
#include "plugins/colorinfo/dialogs/tool_screen_colour_dlg.h"

#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_view_manager.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/dialogs/dialog_texts_p.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"
#include "plugins/colorinfo/error_numbers.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

// Named apart from the add page's helpers, which share a unity unit with these.
namespace name_search {

constexpr int kSearchTitle = 40026;
constexpr unsigned int kSearchRows = 5, kSearchColumns = 5;

ComPtr<IColorSet> newColorSet() {
  ComPtr<IColorSet> set;
  VEYRA_CHECK(createInstance<IColorSet>(CLSID_ColorSet, set.ReleaseAndGetAddressOf()), nullptr);
  return set;
}

// The result can be null. The callers then skip their step, except search, which cannot show
// several matches without the manager and throws.
ComPtr<IColorViewManager> viewManager() {
  ComPtr<IColorViewManager> manager;
  DllGetColorViewManager(manager.ReleaseAndGetAddressOf());
  return manager;
}

void enableSearchWindowClose(bool enable) {
  if (const ComPtr<IColorViewManager> m = viewManager())
    VEYRA_CHECK(m->EnableSysToolbarForSearchWindow(enable ? 1 : 0), m.Get());
}

}  // namespace name_search

CEditScreenColorDlg::CEditScreenColorDlg(const QString& book, const QString& colour, const QRect& rect, QWidget* parent)
    : CVeyraCenteredResizingDialog(kTemplate, parent),
      books_(new QComboBox(this)),
      edit_(new widgets::CVeyraEdit(this)),
      colour_(colour),
      book_(book),
      rect_(rect) {
  setWindowTitle(tr("Colour by name"));
  books_->setObjectName(QString::number(kBookCombo));
  edit_->setObjectName(QString::number(kNameEdit));
  edit_->SetEditMode(EditMode_FreeText);
  edit_->EnableEmpty(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Colour book:"), this));
  layout->addWidget(books_);
  layout->addWidget(new QLabel(tr("Colour name:"), this));
  layout->addWidget(edit_);
  layout->addStretch();
  connect(books_, &QComboBox::activated, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onBookSelected(); }); });
  edit_->setEnterHandler(
      [this](const QString& typed) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { search(typed); }); });
  edit_->setEscapeHandler([this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      name_search::enableSearchWindowClose(true);
      finishLater(false);
    });
  });
  // The filter sees Return before the edit handles it, which is the last moment the user's
  // selection can still be read.
  edit_->installEventFilter(this);
  if (!rect_.isEmpty()) setGeometry(rect_);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (const ComPtr<IColorViewManager> m = name_search::viewManager()) observeManager(m.Get());
  });
}

// Covers a dialog destroyed without finish having run. A destructor must not throw, so a failing
// removal goes through bestEffort.
CEditScreenColorDlg::~CEditScreenColorDlg() {
  if (!observing_) return;
  if (const ComPtr<IColorViewManager> m = name_search::viewManager())
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The colour name search leaves the colour views"),
               [&] { RemoveObserverFrom(m.Get(), 1); });
}

// "red" becomes "red%", "*red" becomes "%red", and an empty text becomes "%", which asks for all
// colours of the book.
QString CEditScreenColorDlg::SearchPattern(const QString& typed) {
  QString pattern = typed;
  if (!pattern.contains(u'*')) pattern += u'*';
  pattern.replace(u'*', u'%');
  return pattern;
}

void CEditScreenColorDlg::observeManager(IColorViewManager* manager) {
  if (observing_) return;
  AddObserverTo(manager, 0);
  // Set only after the registration succeeded, so that a later call tries again after a failure
  // and the removal is not attempted without one.
  observing_ = true;
}

void CEditScreenColorDlg::showEvent(QShowEvent* e) {
  CVeyraCenteredResizingDialog::showEvent(e);
  // Keeps a show event that arrives while the books are being filled from starting a second fill.
  if (busy_) return;
  busy_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    fillBooks();
    if (book_.isEmpty()) {
      books_->setCurrentIndex(books_->count() > 0 ? 0 : -1);
      onBookSelected();
    } else {
      // The first book whose name begins with the given one is taken, ignoring case. Without a
      // match the combo box stays on the entry it selected when it was filled.
      for (int i = 0; i < books_->count(); ++i)
        if (books_->itemText(i).startsWith(book_, Qt::CaseInsensitive)) {
          books_->setCurrentIndex(i);
          break;
        }
      edit_->setText(colour_);
    }
    edit_->selectAll();
    edit_->setFocus();
  });
  busy_ = false;
}

void CEditScreenColorDlg::fillBooks() {
  const ComPtr<IColorSet> set = name_search::newColorSet();
  int count = 0;
  QList<_structColorSet> sets;
  VEYRA_CHECK(set->GetColorSetList(QStringLiteral("%"), ColorSetType_Book, &count, &sets), set.Get());
  books_->clear();
  for (const _structColorSet& s : sets) books_->addItem(s.bstrColorSetName);
}

// Also called directly by showEvent, because QComboBox::activated is not sent for an index set by
// code. The cursor goes before the star, so typing "blue" makes "blue*".
void CEditScreenColorDlg::onBookSelected() {
  book_ = books_->currentText();
  edit_->setText(QStringLiteral("*"));
  edit_->setFocus();
  edit_->setCursorPosition(0);
}

bool CEditScreenColorDlg::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edit_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      selectionStart_ = edit_->selectionStart();
      selectionLength_ = edit_->selectionLength();
    }
  }
  return CVeyraCenteredResizingDialog::eventFilter(watched, e);
}

void CEditScreenColorDlg::search(const QString& typed) {
  const int start = selectionStart_, length = selectionLength_;
  const QString pattern = SearchPattern(typed);
  const ComPtr<IColorSet> set = name_search::newColorSet();
  int count = 0;
  QList<_structColor> colours;
  VEYRA_CHECK(
      set->LoadColors(books_->currentText(), ColorSetType_Book, pattern, &count, &colours, ColorSetSortOrder_Sequence),
      set.Get());
  if (colours.isEmpty()) {
    texts::showError(err::NoColourFound);
    // A start of -1 means there was no selection to put back; then only the focus returns to the
    // edit.
    if (start >= 0) edit_->setSelection(start, length);
    edit_->setFocus();
    return;
  }
  if (colours.size() == 1) {
    colour_ = colours.front().bstrColorName;
    edit_->setText(colour_);
    name_search::enableSearchWindowClose(true);
    finishLater(true);
    return;
  }
  const ComPtr<IColorViewManager> manager = name_search::viewManager();
  if (!manager) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(manager->OpenColorView(texts::module(name_search::kSearchTitle), colours, name_search::kSearchRows,
                                     name_search::kSearchColumns, 1),
              manager.Get());
  // The search window stays while this dialog waits for its click.
  VEYRA_CHECK(manager->EnableSysToolbarForSearchWindow(0), manager.Get());
  // Does nothing when the constructor has already registered; it is needed when no manager was
  // available at that time.
  observeManager(manager.Get());
}

// The payload is raw bytes, so the event, the pointer and the size are checked before the cast. A
// further click while the end is already queued is ignored, which keeps the first choice.
// Exceptions are turned into a result code, since the caller is the notifying object.
HRESULT CEditScreenColorDlg::InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) {
  if (event != ObserverEvent_ColorBookColorClicked || !data || size < int(sizeof(_structColor)) || finishing_)
    return S_OK;
  VEYRA_COM_TRY
  colour_ = reinterpret_cast<const _structColor*>(data)->bstrColorName;
  edit_->setText(colour_);
  name_search::enableSearchWindowClose(true);
  finishLater(true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Gets the keys the focused child did not use up. Return here accepts colour_ as it stands,
// without a search. Neither key goes on to the base class, whose own handling would end the dialog
// by another path.
void CEditScreenColorDlg::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (!enter && e->key() != Qt::Key_Escape) return CVeyraCenteredResizingDialog::keyPressEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    name_search::enableSearchWindowClose(true);
    finishLater(enter);
  });
}

void CEditScreenColorDlg::reject() {
  // The close box.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { name_search::enableSearchWindowClose(true); });
  // Outside the guard, so the dialog still ends when giving back the close box failed.
  finishLater(false);
}

// The requests come from inside the edit's handlers or the manager's notification, so ending is
// put off until those have returned. The first request decides: a Cancel after an accepted colour
// changes nothing. The QPointer covers a dialog deleted before the queued call runs.
void CEditScreenColorDlg::finishLater(bool ok) {
  if (finishing_) return;
  finishing_ = true;
  QPointer<CEditScreenColorDlg> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, ok] {
        if (self) self->finish(ok);
      },
      Qt::QueuedConnection);
}

void CEditScreenColorDlg::finish(bool ok) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (observing_) {
      // Cleared before the removal, so the destructor does not try it a second time if it throws.
      observing_ = false;
      if (const ComPtr<IColorViewManager> m = name_search::viewManager()) RemoveObserverFrom(m.Get(), 0);
    }
  });
  // The book is the one the search ran in, also when the caller's name only began it.
  if (ok && books_->currentIndex() >= 0) book_ = books_->currentText();
  done(ok ? Accepted : Rejected);
}

std::optional<BookColourName> AskBookColourName(const QString& book, const QString& colour, const QRect& rect,
                                                QWidget* parent) {
  CEditScreenColorDlg dialog(book, colour, rect, parent);
  // Waited for, not application-modal: the search window beside it takes the click that ends it.
  QEventLoop wait;
  QObject::connect(&dialog, &QDialog::finished, &wait, &QEventLoop::quit);
  dialog.setModal(false);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  // If the dialog was already closed while being shown, its finished signal came before the loop
  // started and could not end it; waiting would then never stop.
  if (dialog.isVisible()) wait.exec();
  if (dialog.result() != QDialog::Accepted) return std::nullopt;
  return BookColourName{dialog.GetColorBookName(), dialog.GetColorName()};
}

}  // namespace veyra::colorinfo
