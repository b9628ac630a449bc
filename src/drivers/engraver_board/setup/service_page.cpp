#include "drivers/engraver_board/setup/service_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "drivers/engraver_board/board_internal.h"

namespace engraver_board::setup {

// "Device Status Bits" and "Channel Status Bits": the numbered meanings, modal.
void showStatusBits(QWidget* owner, const QString& title, const std::vector<std::pair<int, const char*>>& bits,
                    bool gap) {
  QDialog dialog(owner);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Bit XX<------------------------>Bit 01"), &dialog));
  auto* table = new QTreeWidget(&dialog);
  table->setHeaderLabels({QStringLiteral("Bit"), QStringLiteral("Meaning")});
  for (const auto& [bit, name] : bits) {
    if (gap && bit == 33) table->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("..."), QString()}));
    table->addTopLevelItem(new QTreeWidgetItem({QString::number(bit), QString::fromLatin1(name)}));
  }
  layout->addWidget(table);
  dialog.exec();
}

std::optional<int64_t> parseNumber(const QString& text, int64_t minimum, int64_t maximum) {
  const QByteArray bytes = text.toLatin1();  // digits, signs and x only; anything else ends the number
  const char* start = bytes.constData();
  while (*start == ' ' || *start == '\t' || *start == '\n') ++start;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(start, &end, 0);  // the C locale's digits whatever the program's
  if (end == start || errno == ERANGE || value < minimum || value > maximum) return std::nullopt;
  return value;
}

ServicePage::ServicePage(TestBlock* block, int dialogId, QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)), block_(block) {
  setObjectName(QString::number(dialogId));
}

QGroupBox* ServicePage::group(const QString& title, int row, int column, int rowSpan, int columnSpan) {
  auto* g = new QGroupBox(title, this);
  new QGridLayout(g);
  grid_->addWidget(g, row, column, rowSpan, columnSpan);
  return g;
}

static QGridLayout* gridOf(QWidget* w) { return static_cast<QGridLayout*>(w->layout()); }

QLineEdit* ServicePage::field(QGroupBox* g, int row, const QString& label, int id, const QString& text,
                              const QString& unit) {
  auto* e = new QLineEdit(text, g);
  e->setObjectName(QString::number(id));
  gridOf(g)->addWidget(new QLabel(label, g), row, 0);
  gridOf(g)->addWidget(e, row, 1);
  if (!unit.isEmpty()) gridOf(g)->addWidget(new QLabel(unit, g), row, 2);
  return e;
}

QPushButton* ServicePage::button(QGroupBox* g, int row, int column, const QString& text, int id,
                                 std::function<void()> action) {
  auto* b = new QPushButton(text, g);
  b->setObjectName(QString::number(id));
  if (action) connect(b, &QPushButton::clicked, this, [action] { action(); });
  gridOf(g)->addWidget(b, row, column);
  return b;
}

QCheckBox* ServicePage::box(QGroupBox* g, int row, int column, const QString& text, int id, bool readOnly) {
  auto* c = new QCheckBox(text, g);
  c->setObjectName(QString::number(id));
  if (readOnly) c->setEnabled(false);
  gridOf(g)->addWidget(c, row, column);
  return c;
}

QComboBox* ServicePage::list(QGroupBox* g, int row, const QString& label, int id, const QStringList& entries) {
  auto* c = new QComboBox(g);
  c->setObjectName(QString::number(id));
  c->addItems(entries);
  c->setCurrentIndex(0);
  gridOf(g)->addWidget(new QLabel(label, g), row, 0);
  gridOf(g)->addWidget(c, row, 1, 1, 2);
  return c;
}

void ServicePage::commonControls(bool repeats, const QString& tries) {
  auto* g = group(QString(), grid_->rowCount(), 0, 1, grid_->columnCount());
  successful_ = box(g, 0, 0, QStringLiteral("Successful"), 424, true);
  syntaxError_ = box(g, 0, 1, QStringLiteral("Syntax error"), 260, true);
  failure_ = new QLabel(g);
  failure_->setObjectName(QStringLiteral("RequestFailure"));
  failure_->setWordWrap(true);
  failure_->hide();  // shown only with a failure to tell: the pages keep their layout
  static_cast<QGridLayout*>(g->layout())->addWidget(failure_, 4, 0, 1, 2);
  if (!repeats) return;
  tries_ = field(g, 1, QStringLiteral("Tries"), 259, tries);
  current_ = field(g, 2, QStringLiteral("Current"), 275, QString());
  current_->setReadOnly(true);
  okay_ = field(g, 3, QStringLiteral("Okay"), 274, QString());
  okay_->setReadOnly(true);
}

void ServicePage::setSuccessful(bool ok) { successful_->setChecked(ok); }
void ServicePage::setSyntaxError(bool error) { syntaxError_->setChecked(error); }

// The request runs on a thread of its own while the window goes on painting (a service that
// stops answering would freeze it); clicks and keys wait until it ends. Its failure is told
// below the groups: the request and why, where the library knows it.
void ServicePage::oneRequest(std::initializer_list<QPushButton*> buttons, const std::function<bool()>& request) {
  // Greyed, the button that had the focus would hand it on (to Reset after General's Get, where
  // Enter would then reset the board): it gets it back when the request ends.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  for (QPushButton* b : buttons) b->setEnabled(false);
  if (failure_) failure_->clear();
  bool ok = false;
  std::string why;
  if (handle() != VORN_INVALID_HANDLE) {
    // Every button of the sheet (the pages' and OK, Cancel, Apply) is greyed while the request
    // runs, so that nothing else is sent and the sheet does not end meanwhile; the tabs still
    // change at once.
    std::vector<QPushButton*> greyed;
    for (QPushButton* b : window()->findChildren<QPushButton*>())
      if (b->isEnabled()) greyed.push_back(b);
    for (QPushButton* b : greyed) b->setEnabled(false);
    QEventLoop loop;
    std::thread worker([&] {
      ok = request();
      if (!ok) why = lastRequestFailure();
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    for (QPushButton* b : greyed) b->setEnabled(true);
  }
  setSuccessful(ok);
  if (failure_) {
    failure_->setText(QString::fromStdString(why));
    failure_->setVisible(!why.empty());
  }
  for (QPushButton* b : buttons) b->setEnabled(true);
  if (focused && focused->isEnabled() && focused->isVisible() && focused->window() == window()) focused->setFocus();
}

bool ServicePage::gotOrCleared(std::initializer_list<QLineEdit*> filled) {
  if (successful_->isChecked()) return true;
  for (QLineEdit* f : filled) f->clear();
  return false;
}

int ServicePage::tries() const {
  const auto n = parseNumber(tries_->text(), INT32_MIN, INT32_MAX);
  return n ? static_cast<int>(*n) : 0;
}

void ServicePage::showTry(int current, int okay) {
  current_->setText(QString::number(current));
  okay_->setText(QString::number(okay));
}

QLineEdit* ServicePage::edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
QCheckBox* ServicePage::check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }

}  // namespace engraver_board::setup
