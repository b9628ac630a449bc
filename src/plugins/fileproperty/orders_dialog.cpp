/*
 * Keeps a design's orders as one text per entry and lets the user add and delete them. orderEntry
 * fixes the layout of that text; orderDisplay and insertOrder read the date back from its first
 * ten characters. The dialog changes orders_ first and then rebuilds the list widget from it with
 * showList, so row n of the widget is entry n of orders_, and remove relies on that.
 */
#include "orders_dialog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "framework/handler_catch.h"
#include "lookup_tables.h"

namespace veyra::fileproperty {
namespace {

constexpr int kOrderTextLength = 20;
constexpr int kDateLength = 10;  // "%Y-%m-%d"
constexpr int kTextStart = 12;   // after the date, ":" and a blank

// Text that is too short or holds something else in its first ten characters gives an invalid
// date, which both callers test.
QDate entryDate(const QString& entry) {
  return QDate::fromString(entry.left(kDateLength), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QString orderEntry(const QDate& date, const QString& order, const QString& customer) {
  // The stored date has a fixed form that entryDate can parse again; only orderDisplay turns it
  // into the user's local form.
  return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(": ") + order + QStringLiteral(", ") + customer;
}

QString orderDisplay(const QString& entry) {
  const QDate d = entryDate(entry);
  if (!d.isValid()) return entry;
  return QLocale::system().toString(d, QLocale::ShortFormat) + QStringLiteral(": ") + entry.mid(kTextStart);
}

void insertOrder(QStringList& orders, const QDateTime& at, const QString& entry) {
  for (qsizetype i = 0; i < orders.size(); ++i) {
    const QDate d = entryDate(orders[i]);
    // Entries carry no time and count as midnight. With at set to 14:30 the new entry goes before
    // those of the same day, with 00:00 after them.
    if (!d.isValid() || QDateTime(d, QTime(0, 0)) < at) {
      orders.insert(i, entry);
      return;
    }
  }
  // Reached when the list is empty or no entry is earlier.
  orders.append(entry);
}

COrdersDialog::COrdersDialog(QStringList orders, QWidget* parent)
    : QDialog(parent),
      orders_(std::move(orders)),
      list_(new QListWidget(this)),
      date_(new QDateTimeEdit(QDateTime::currentDateTime(), this)),
      order_(new QLineEdit(this)),
      customer_(new QComboBox(this)),
      delete_(new QPushButton(tr("Delete"), this)) {
  setWindowTitle(tr("Orders"));
  list_->setObjectName(QString::number(ctl::OrderList));
  date_->setObjectName(QString::number(ctl::OrderDate));
  date_->setCalendarPopup(true);
  order_->setObjectName(QString::number(ctl::OrderText));
  order_->setMaxLength(kOrderTextLength);
  // The pattern allows neither comma nor blank, so the first ", " after the date ends the order
  // text. An empty order passes.
  order_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_/-]*")), order_));
  customer_->setObjectName(QString::number(ctl::OrderCustomer));
  auto* adding = new QPushButton(tr("Add"), this);
  adding->setObjectName(QString::number(ctl::AddOrder));
  delete_->setObjectName(QString::number(ctl::DeleteOrder));
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(list_, 0, 0, 1, 4);
  grid->addWidget(new QLabel(tr("Date"), this), 1, 0);
  grid->addWidget(date_, 1, 1);
  grid->addWidget(new QLabel(tr("Order"), this), 1, 2);
  grid->addWidget(order_, 1, 3);
  grid->addWidget(new QLabel(tr("Customer"), this), 2, 0);
  grid->addWidget(customer_, 2, 1);
  grid->addWidget(adding, 2, 2);
  grid->addWidget(delete_, 2, 3);
  grid->addWidget(close, 3, 0, 1, 4);
  connect(adding, &QPushButton::clicked, this, [this] { add(); });
  connect(delete_, &QPushButton::clicked, this, [this] { remove(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { delete_->setEnabled(row >= 0); });
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  VEYRA_HANDLER_TRY
  if (lookupsAvailable()) customer_->addItems(customerNames());
  // With no customers the index is -1 and the current text is empty, so an entry added then ends
  // in ", ".
  customer_->setCurrentIndex(customer_->count() > 0 ? 0 : -1);
  VEYRA_HANDLER_CATCH
  showList();
}

void COrdersDialog::showList() {
  list_->clear();
  for (const QString& e : orders_) list_->addItem(orderDisplay(e));
  // Rebuilding loses the current row, so the button is set again from the list's new state.
  delete_->setEnabled(list_->currentRow() >= 0);
}

void COrdersDialog::add() {
  // The picker's time only decides the place in the list; the entry itself keeps just the date.
  insertOrder(orders_, date_->dateTime(), orderEntry(date_->date(), order_->text(), customer_->currentText()));
  showList();
}

void COrdersDialog::remove() {
  const int row = list_->currentRow();
  // The row is -1 when nothing is selected.
  if (row < 0 || row >= orders_.size()) return;
  orders_.removeAt(row);
  showList();
}

}  // namespace veyra::fileproperty
