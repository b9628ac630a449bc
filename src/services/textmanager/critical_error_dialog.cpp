#include "critical_error_dialog_p.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <atomic>

#include "explanation_font.h"
#include "framework/handler_catch.h"
#include "message_catalog.h"
#include "message_numbers_p.h"

namespace veyra::textmanager {

namespace {
std::atomic<ExplanationFontSource> g_fontSource{nullptr};

// Set while this thread builds a critical error dialog. A failure report of out of memory
// shows another critical error dialog; should that one fail too, its failure goes to the
// report in progress instead of starting a report of its own.
thread_local bool t_settingUp = false;

class SettingUpFlag {
 public:
  SettingUpFlag() : outer_(t_settingUp) { t_settingUp = true; }
  ~SettingUpFlag() { t_settingUp = outer_; }
  SettingUpFlag(const SettingUpFlag&) = delete;
  SettingUpFlag& operator=(const SettingUpFlag&) = delete;
  bool nested() const { return outer_; }

 private:
  const bool outer_;
};
}  // namespace

void setExplanationFontSource(ExplanationFontSource source) { g_fontSource.store(source); }

CCriticalErrorDialog::CCriticalErrorDialog(const QString& explanation, const QString& message, QWidget* parent)
    : QDialog(parent) {
  const SettingUpFlag settingUp;
  if (settingUp.nested())
    setUp(explanation, message);
  else
    veyra::handlerGuard("CriticalErrorDialog", __LINE__, [&] { setUp(explanation, message); });
}

void CCriticalErrorDialog::setUp(const QString& explanation, const QString& message) {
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

  // Last, so that a font that cannot be had leaves a complete dialog behind.
  if (const ExplanationFontSource source = g_fontSource.load()) {
    why->setFont(source());
  } else {
    QFont distinct = why->font();
    distinct.setBold(true);
    why->setFont(distinct);
  }
}

}  // namespace veyra::textmanager
