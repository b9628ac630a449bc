/*
 * Runs a modal search for a colour name through a callback and remembers the texts searched. The
 * Find next button, F3 and OK all end in findNext(), which stores the option, moves the text to
 * the front of the history and hands both to the callback; OK closes the dialog only after a hit.
 * The combo box's items mirror history_ index for index: run() refills them and takeIntoHistory()
 * changes both together, so an index found in one can be used in the other.
 */
#include "find_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "framework/handler_catch.h"
#include "ui/dialogs/help_context.h"

namespace veyra::swatchery {

namespace {
constexpr int kFindTemplate = 236, kTextId = 203, kExactId = 204, kFindNextId = 3, kOkId = 1;
}

CColorBookFindDialog::CColorBookFindDialog(std::function<long(const QString&, bool)> find, QWidget* parent)
    : QDialog(parent),
      find_(std::move(find)),
      text_(new QComboBox(this)),
      exactBox_(new QCheckBox(tr("Match the whole name"), this)),
      findNext_(new QPushButton(tr("Find next"), this)),
      ok_(new QPushButton(tr("OK"), this)) {
  setObjectName(QString::number(kFindTemplate));
  setWindowTitle(tr("Find a colour"));
  text_->setObjectName(QString::number(kTextId));
  text_->setEditable(true);
  // Without this, Enter in the edit would let Qt add the text as an item that history_ lacks, and
  // the indices would part.
  text_->setInsertPolicy(QComboBox::NoInsert);
  text_->setMinimumWidth(220);
  exactBox_->setObjectName(QString::number(kExactId));
  findNext_->setObjectName(QString::number(kFindNextId));
  ok_->setObjectName(QString::number(kOkId));
  ok_->setDefault(true);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(findNext_, QDialogButtonBox::ActionRole);
  buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(exactBox_);
  layout->addWidget(buttons);
  connect(findNext_, &QPushButton::clicked, this, [this] { findNext(); });
  // The button box's accepted signal stays unconnected, so a click on OK runs the search once.
  connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  for (QObject* o : std::initializer_list<QObject*>{text_, text_->lineEdit(), exactBox_, findNext_, ok_})
    o->installEventFilter(this);
  connect(text_, &QComboBox::editTextChanged, this, [this] { enableFind(); });
  connect(text_, &QComboBox::currentIndexChanged, this, [this] { enableFind(); });
}

void CColorBookFindDialog::enableFind() { findNext_->setEnabled(!text_->currentText().isEmpty()); }

int CColorBookFindDialog::run() {
  text_->clear();
  text_->addItems(history_);
  if (!history_.isEmpty()) {
    text_->setCurrentIndex(0);
    text_->lineEdit()->selectAll();
  }
  exactBox_->setChecked(exact_);
  enableFind();
  text_->setFocus();
  return exec();
}

// The text goes first: an equal entry (case matters) moves up, others stay.
void CColorBookFindDialog::takeIntoHistory(const QString& text) {
  const qsizetype at = history_.indexOf(text);
  if (at >= 0) {
    history_.removeAt(at);
    text_->removeItem(int(at));
  }
  history_.prepend(text);
  text_->insertItem(0, text);
  text_->setCurrentIndex(0);
}

void CColorBookFindDialog::findNext() {
  handlerGuard("ColorBookFindDialog", __LINE__, [this] {
    exact_ = exactBox_->isChecked();
    // Copied before takeIntoHistory() rearranges the items, since that can change the box's
    // current text.
    const QString text = text_->currentText();
    if (text.isEmpty()) return;
    takeIntoHistory(text);
    // Index 0 is a hit on the first colour, so the test is for a negative answer.
    found_ = find_(text, exact_) >= 0;
  });
}

void CColorBookFindDialog::accept() {
  findNext();
  if (found_) QDialog::accept();
}

// True means the key is used up and eventFilter() stops it there. For the arrows, the first
// history entry that starts with the typed text is taken, whatever its case: with Red, Blue and
// Black stored, "bl" selects index 1, Blue. An empty text matches index 0.
bool CColorBookFindDialog::handleKey(QKeyEvent* e) {
  if (e->key() == Qt::Key_F3) {
    findNext();
    return true;
  }
  // With the list open, the arrows are left to it for moving through the entries.
  if ((e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) || text_->view()->isVisible()) return false;
  const QString typed = text_->currentText();
  for (int i = 0; i < history_.size(); ++i)
    if (history_[i].startsWith(typed, Qt::CaseInsensitive)) {
      text_->setCurrentIndex(i);
      text_->showPopup();
      return true;
    }
  return false;
}

bool CColorBookFindDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e))) return true;
  return QDialog::eventFilter(watched, e);
}

bool CColorBookFindDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, 1774)) return true;
  return QDialog::event(e);
}

}  // namespace veyra::swatchery
