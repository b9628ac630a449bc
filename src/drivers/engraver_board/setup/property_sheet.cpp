#include "drivers/engraver_board/setup/property_sheet.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace engraver_board::setup {

PropertySheet::PropertySheet(const QString& title, std::vector<std::unique_ptr<PropertyPage>> pages)
    : tabs_(new QTabWidget(this)) {
  setWindowTitle(title);
  tabs_->setObjectName(QStringLiteral("pages"));
  for (auto& page : pages) {
    if (!page->create()) continue;
    // Pages scroll where the screen is smaller than they are.
    auto* scroll = new QScrollArea(tabs_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page->build(scroll));
    tabs_->addTab(scroll, page->title());
    pages_.push_back(std::move(page));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { applyAll(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  fitScreen();
}

void PropertySheet::fitScreen() {
  QSize size = sizeHint();
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* scroll = qobject_cast<QScrollArea*>(tabs_->widget(i)); scroll && scroll->widget())
      size = size.expandedTo(scroll->widget()->sizeHint() + QSize(40, 120));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() - QSize(20, 40));
  resize(size);
}

PropertySheet::~PropertySheet() { finish(); }

int PropertySheet::pageCount() const { return tabs_->count(); }

void PropertySheet::applyAll() {
  for (auto& page : pages_) page->apply();
}

void PropertySheet::done(int result) {
  if (result == QDialog::Accepted) applyAll();
  QDialog::done(result);
  finish();
}

void PropertySheet::finish() {
  if (finished_) return;
  finished_ = true;
  for (auto& page : pages_) page->destroying();
  while (tabs_->count() > 0) {
    QWidget* widget = tabs_->widget(0);  // the scroll area with its page
    tabs_->removeTab(0);
    delete widget;
  }
  for (auto& page : pages_) page->release();
}

}  // namespace engraver_board::setup
