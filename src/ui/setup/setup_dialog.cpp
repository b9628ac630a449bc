#include "setup_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "colour_page.h"
#include "confirmation_page.h"
#include "directory_page.h"
#include "framework/handler_catch.h"
#include "general_page.h"
#include "page_helpers.h"
#include "system_page.h"
#include "ui/dialogs/help_context.h"

namespace veyra::setup {

namespace {

constexpr int kSheetHelp = 1700;

QPushButton* button(QWidget* parent, const char* id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(id));
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

}  // namespace

CSetupDialog::CSetupDialog(const QString& title, CVeyraAppItf* app, QWidget* parent)
    : QDialog(parent), title_(title), app_(app) {
  setWindowTitle(title);
  setModal(false);
  setAttribute(Qt::WA_ShowWithoutActivating);
}

CSetupDialog::~CSetupDialog() = default;

void CSetupDialog::create() {
  if (tabs_) return;
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("21002"));
  auto* ok = button(this, "21000", tr("OK"));
  auto* cancel = button(this, "21001", tr("Cancel"));
  auto* apply = button(this, "3", tr("&Apply"));
  QObject::connect(ok, &QPushButton::clicked, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnOk(); }); });
  QObject::connect(cancel, &QPushButton::clicked, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnCancel(); }); });
  QObject::connect(apply, &QPushButton::clicked, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnApply(); }); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ok, cancel, apply}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);
  // Each page is made on its own: a failure while one fills itself is shown, and the next
  // page follows.
  auto add = [&](auto*& member, auto make, const QString& label) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { member = make(); });
    if (member) tabs_->addTab(member, label);
  };
  add(
      general_, [] { return new CGeneralSetupDialog; }, tr("General"));
  add(
      system_, [] { return new CSystemSetupDialog; }, tr("System"));
  add(
      colour_, [] { return new CColorSetupDialog; }, tr("Colour"));
  add(
      confirmation_, [] { return new CConfirmationSetupDialog; }, tr("Confirmation"));
  add(
      directory_, [] { return new CDirectorySetupDialog; }, tr("Directory"));
  modules_.reserve(5);
}

IObserverSink* CSetupDialog::GetGeneralSetupObserverSink() const {
  return general_ ? general_->GetObserverSink() : nullptr;
}

void CSetupDialog::AddDynTab(QWidget* page) {
  if (!tabs_ || !page) return;
  // The list grows by five, as the module pages come.
  if (modules_.size() == modules_.capacity()) modules_.reserve(modules_.capacity() + 5);
  modules_.append(page);
  tabs_->addTab(page, page->windowTitle());
}

void CSetupDialog::OnApply() {
  if (general_) general_->Apply();
  const WaitCursor wait;
  if (system_) system_->Apply();
  if (confirmation_) confirmation_->Apply();
  if (directory_) directory_->Apply();
  if (colour_) colour_->Apply();
}

void CSetupDialog::OnOk() {
  if (general_) general_->Ok();
  const WaitCursor wait;
  if (system_) system_->Ok();
  if (confirmation_) confirmation_->Ok();
  if (directory_) directory_->Ok();
  if (colour_) colour_->Ok();
  hide();
}

void CSetupDialog::OnCancel() {
  if (general_) general_->Cancel();
  if (system_) system_->Cancel();
  if (confirmation_) confirmation_->Cancel();
  if (directory_) directory_->Cancel();
  if (colour_) colour_->Cancel();
  hide();
}

void CSetupDialog::reject() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnCancel(); });
}

void CSetupDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (general_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { general_->RereadJoiningColor(); });
}

void CSetupDialog::keyPressEvent(QKeyEvent* e) {
  // No default button: Enter does nothing. Escape is Cancel (reject).
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return e->accept();
  QDialog::keyPressEvent(e);
}

bool CSetupDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kSheetHelp)) return true;
  return QDialog::event(e);
}

}  // namespace veyra::setup
