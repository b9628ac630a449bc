/*
 * Builds a dialog of three check boxes from one table that pairs a box with the getter and setter
 * of its property. Load reads the lists into values_ and sets the boxes, a click changes values_
 * and marks the page dirty, and Apply writes values_ back to the lists. The objects are held by
 * reference for the dialog's lifetime.
 */
#include "harrowgate_prop_page.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/interfaces/harrowgate_ctrl.h"

namespace veyra::controls::harrowgate {
namespace {

struct Property {
  CHarrowgatePropPage::BoxId id;
  const char* text;
  HRESULT (IHarrowgateCtrl::*get)(long*);
  HRESULT (IHarrowgateCtrl::*put)(long);
};

constexpr Property kProperties[] = {
    {CHarrowgatePropPage::Frame3DId, "3D Frame", &IHarrowgateCtrl::get_Frame3D, &IHarrowgateCtrl::put_Frame3D},
    {CHarrowgatePropPage::DragDropId, "&Drag && Drop", &IHarrowgateCtrl::get_DragDrop, &IHarrowgateCtrl::put_DragDrop},
    {CHarrowgatePropPage::MultiSelectId, "&Multi-Select", &IHarrowgateCtrl::get_MultiSelect,
     &IHarrowgateCtrl::put_MultiSelect},
};

// Ids 203 to 205 map to 0 to 2, the three places of values_; a new id must follow on, and values_
// must grow with it.
int slot(CHarrowgatePropPage::BoxId id) { return id - CHarrowgatePropPage::Frame3DId; }

ComPtr<IHarrowgateCtrl> listOf(IUnknown* object) {
  ComPtr<IHarrowgateCtrl> list;
  if (object) (void)queryInterface(object, list.ReleaseAndGetAddressOf());
  return list;
}

}  // namespace

CHarrowgatePropPage::CHarrowgatePropPage(const std::vector<IUnknown*>& objects, QWidget* parent)
    : QDialog(parent), objects_(objects.begin(), objects.end()) {
  setWindowTitle(QStringLiteral("Styles"));
  auto* layout = new QVBoxLayout(this);
  for (const Property& p : kProperties) {
    auto* b = new QCheckBox(QString::fromLatin1(p.text));
    b->setObjectName(QString::number(p.id));
    // A click keeps the box's state as its value; the page then has something to apply.
    connect(b, &QCheckBox::clicked, this, [this, id = p.id](bool on) {
      // The clicked signal, unlike toggled, is silent for setChecked, so filling the boxes in Load
      // does not make the page dirty.
      values_[slot(id)] = on ? 1 : 0;
      setDirty(true);
    });
    // Adding to the layout makes the box a child of the dialog, which box() depends on to find it
    // in Load.
    layout->addWidget(b);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
  apply_ = buttons->button(QDialogButtonBox::Apply);
  connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  Load();
  setDirty(false);
}

long CHarrowgatePropPage::value(BoxId id) const { return values_[slot(id)]; }

QCheckBox* CHarrowgatePropPage::box(BoxId id) const { return findChild<QCheckBox*>(QString::number(id)); }

void CHarrowgatePropPage::Load() {
  for (const ComPtr<IUnknown>& object : objects_) {
    const ComPtr<IHarrowgateCtrl> list = listOf(object.Get());
    if (!list) continue;
    for (const Property& p : kProperties) {
      long v = 0;
      // A getter that fails leaves the value from the list before. The raw number is kept: a 2
      // ticks the box and is written back as 2 until a click makes it 0 or 1.
      if (SUCCEEDED((list.Get()->*p.get)(&v))) values_[slot(p.id)] = v;
    }
  }
  for (const Property& p : kProperties) box(p.id)->setChecked(values_[slot(p.id)] != 0);
}

void CHarrowgatePropPage::Apply() {
  for (const ComPtr<IUnknown>& object : objects_)
    if (const ComPtr<IHarrowgateCtrl> list = listOf(object.Get()))
      for (const Property& p : kProperties) (void)(list.Get()->*p.put)(values_[slot(p.id)]);
  setDirty(false);
}

void CHarrowgatePropPage::setDirty(bool dirty) {
  dirty_ = dirty;
  apply_->setEnabled(dirty);
}

}  // namespace veyra::controls::harrowgate
