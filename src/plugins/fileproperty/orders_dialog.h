#pragma once
// The orders of a design's design information: each entry "YYYY-MM-DD: order, customer", newest
// first. The dialog adds entries dated by its picker with a customer of the system database
// and deletes them; the caller takes the list back however the dialog closed.
#include <QDateTime>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace veyra::fileproperty {

namespace ctl {
inline constexpr int OrderList = 232, OrderDate = 233, OrderText = 203, OrderCustomer = 237, AddOrder = 235,
                     DeleteOrder = 234;
}  // namespace ctl

// The entry stored for an order.
QString orderEntry(const QDate& date, const QString& order, const QString& customer);
// The local short date, ": " and the entry from its 13th character; an entry that does not
// start with a date as stored.
QString orderDisplay(const QString& entry);
// Inserts the entry before the first one dated earlier than at (an entry without a date counts
// as earlier, so such entries stay at the end).
void insertOrder(QStringList& orders, const QDateTime& at, const QString& entry);

class COrdersDialog final : public QDialog {
 public:
  COrdersDialog(QStringList orders, QWidget* parent);
  const QStringList& orders() const { return orders_; }

 private:
  void showList();
  void add();
  void remove();

  QStringList orders_;
  QListWidget* list_;
  QDateTimeEdit* date_;
  QLineEdit* order_;
  QComboBox* customer_;
  QPushButton* delete_;
};

}  // namespace veyra::fileproperty
