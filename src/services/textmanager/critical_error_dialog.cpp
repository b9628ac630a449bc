#include "critical_error_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "message_catalog.h"
#include "message_numbers.h"

namespace veyra::lexivar {

CCriticalErrorDialog::CCriticalErrorDialog(const QString& explanation, const QString& message, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(GetSingleString(kTextErrorCaption));
  auto* icon = new QLabel(this);
  icon->setObjectName(kIcon);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  auto* text = new QLabel(message, this);
  text->setObjectName(kMessage);
  text->setWordWrap(true);
  auto* why = new QLabel(explanation, this);
  why->setObjectName(kExplanation);
  why->setWordWrap(true);
  QFont distinct = why->font();
  distinct.setBold(true);
  why->setFont(distinct);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->addWidget(text);
  texts->addWidget(why);
  top->addLayout(texts, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
}

}  // namespace veyra::lexivar
