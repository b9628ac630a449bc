/*
 * Builds two lists, an apply-at-once box and a button, and copies their state into plain members
 * before a registered callback is told. Changes by the user pass through changed(), which applies
 * only with the box on, while the button goes straight to Apply(). Several applies before the
 * event loop runs give as many notices, each showing the members as they are on delivery.
 */
#include "texmap_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

#include "qualmont_texts.h"

namespace veyra::print::colouring_preview {

CTexMapPropSheet::CTexMapPropSheet(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("231"));
  first = new QComboBox(this);
  first->setObjectName(QStringLiteral("216"));
  second = new QComboBox(this);
  second->setObjectName(QStringLiteral("217"));
  auto_ = new QCheckBox(QualmontText(kTextApplyAtOnce), this);
  auto_->setObjectName(QStringLiteral("243"));
  auto_->setChecked(true);
  apply_ = new QPushButton(QualmontText(kTextApply), this);
  apply_->setObjectName(QStringLiteral("210"));
  auto* form = new QFormLayout(this);
  form->addRow(QualmontText(kTextSceneFirst), first);
  form->addRow(QualmontText(kTextSceneSecond), second);
  form->addRow(auto_, apply_);
  // activated and clicked fire for the user's actions only, so setting an index or the box from
  // code sends no notice.
  connect(first, &QComboBox::activated, this, [this] { changed(); });
  connect(second, &QComboBox::activated, this, [this] { changed(); });
  connect(auto_, &QCheckBox::clicked, this, [this] { changed(); });
  connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
}

void CTexMapPropSheet::ReadBack() {
  autoApply = auto_->isChecked();
  firstIndex = first->currentIndex();
  secondIndex = second->currentIndex();
}

void CTexMapPropSheet::changed() {
  ReadBack();
  if (autoApply) Apply();
}

void CTexMapPropSheet::Apply() {
  ReadBack();
  if (!notify_) return;
  // The callback is looked up again on delivery, so one replaced or cleared in the meantime is
  // respected.
  QMetaObject::invokeMethod(
      this,
      [pane = QPointer(this)] {
        if (pane && pane->notify_) pane->notify_(pane.data());
      },
      Qt::QueuedConnection);
}

}  // namespace veyra::print::colouring_preview
