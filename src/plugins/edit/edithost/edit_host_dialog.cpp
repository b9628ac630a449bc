// The host's edit dialog.
#include "edit_host_dialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "plugins/edit/edithost/edit_host_module.h"

namespace veyra::edithost {

namespace {

constexpr int kHostDialogTemplate = 4116;
constexpr int kParametersTitle = 105;

// Letters and digits carry their Windows key codes in Qt too; other keys are not asked for.
unsigned int windowsKeyOf(const QKeyEvent& e) {
  const int k = e.key();
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<unsigned int>(k);
  return 0;
}

}  // namespace

CEditHostDialog::CEditHostDialog(CEditHostModule* host)
    : CVeyraCenteredPlugInDlg(host, static_cast<IVeyraCommand*>(host), kHostDialogTemplate, 0),
      host_(host),
      bar_(new QToolBar(body())),
      group_(new QActionGroup(this)),
      tabs_(new QTabWidget(body())),
      parameters_(new QWidget),
      parameterText_(new QLabel(parameters_)) {
  setWindowTitle(tr("Vector editing"));
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(tabs_);
  group_->setExclusive(true);
  for (const EditTool& tool : host->tools()) {
    QAction* a = bar_->addAction(QIcon(QPixmap::fromImage(tool.icon)), QString(tool.menuName).remove(u'&'));
    a->setToolTip(tool.toolTip);
    a->setCheckable(true);
    a->setData(tool.moduleNr);
    group_->addAction(a);
    const int nr = tool.moduleNr;
    connect(a, &QAction::triggered, this,
            [this, nr] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { host_->ActivateTool(nr); }); });
  }
  (new QVBoxLayout(parameters_))->addWidget(parameterText_);
  parameters_->setObjectName(QStringLiteral("parameters"));
  tabs_->addTab(parameters_, hostText(kParametersTitle));
  qApp->installEventFilter(this);
  OnInitDialog();
}

CEditHostDialog::~CEditHostDialog() { qApp->removeEventFilter(this); }

void CEditHostDialog::addPage(QWidget* page, const QString& title) {
  tabs_->insertTab(tabs_->count() - 1, page, title);
  tabs_->setCurrentWidget(page);
}

void CEditHostDialog::removePage(QWidget* page) {
  if (const int at = tabs_->indexOf(page); at >= 0) tabs_->removeTab(at);
  page->setParent(nullptr);  // the tool owns its page
}

void CEditHostDialog::setParameters(const QString& text) { parameterText_->setText(text); }

void CEditHostDialog::markActive(int moduleNr) {
  for (QAction* a : group_->actions()) a->setChecked(a->data().toInt() == moduleNr);
}

bool CEditHostDialog::eventFilter(QObject* watched, QEvent* e) {
  const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!key || !widget || (widget != this && !isAncestorOf(widget)))
    return CVeyraCenteredPlugInDlg::eventFilter(watched, e);
  const auto& k = static_cast<const QKeyEvent&>(*e);
  const bool ctrl = k.modifiers() & Qt::ControlModifier, alt = k.modifiers() & Qt::AltModifier;
  const unsigned int vk = windowsKeyOf(k);
  if (!vk || !host_->WantsHotKey(vk, ctrl, alt)) return CVeyraCenteredPlugInDlg::eventFilter(watched, e);
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();  // no shortcut of the program takes it: the key press follows
    return true;
  }
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { host_->ForwardHotKey(vk, ctrl, alt); });
  return true;
}

}  // namespace veyra::edithost
