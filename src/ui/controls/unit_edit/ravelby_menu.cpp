// The preset menu of the unit value edit: up to 20 entries, texts or separators, each at
// position p standing for preset p in numeric mode.
#include <QAction>

#include "framework/veyra_exception.h"
#include "ravelby_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::unit_edit {

// Rebuilds all actions instead of patching the menu, because each one captures its position when
// created; after an insert or removal a kept action would choose its neighbour's preset.
void CRavelbyCtrl::rebuildMenu(const QStringList& texts) {
  entries_ = texts;
  menu_->clear();
  for (int p = 0; p < entries_.size(); ++p) {
    // An empty text becomes a separator but still uses up its position: with "3.00", "", "4.00"
    // the last action has p = 2 and so reads preset 2.
    if (entries_[p].isEmpty()) {
      menu_->addSeparator();
      continue;
    }
    QAction* a = menu_->addAction(entries_[p]);
    a->setData(kFirstMenuCommand + p);
    connect(a, &QAction::triggered, this, [this, p] { chooseEntry(p); });
  }
}

void CRavelbyCtrl::refreshMenuTexts() {
  VEYRA_CHECK(value_->CopyTo(scratch_.Get()), value_.Get());
  QStringList texts = entries_;
  for (int p = 0; p < texts.size(); ++p) {
    if (texts[p].isEmpty()) continue;
    ICoordinate* preset = presets_[p].Get();
    double v = getIn(preset, unit_kind_);
    if (numeric_) {
      // The clamped value is written back, so a preset lowered by a smaller maximum stays low when
      // the maximum rises again. At 10 pixels per mm a 10 mm preset becomes 5 mm under a maximum
      // of 50 pixels.
      v = clampIn(v, unit_kind_);
      setIn(preset, v, unit_kind_);
    }
    texts[p] = presetText(v);
    // removePreset builds the same text, two blanks included, to find an entry by its value, so
    // the two must change together.
    if (numeric_ && showUnits_) texts[p] += QStringLiteral("  ") + unitName();
  }
  rebuildMenu(texts);
}

void CRavelbyCtrl::openMenu() {
  if (!enabled_ || readOnly_) return;
  // A press on the button that closes the menu, should Qt hand it on while the menu is up,
  // must not open it again.
  if (menuOpen_) {
    menuOpen_ = false;
    return;
  }
  menuOpen_ = true;
  const QRect b = buttonRect();
  menu_->exec(mapToGlobal(QPoint(b.right() + 1, b.top())));
  // Where the closing press is not handed on, the next click must open the menu again.
  menuOpen_ = false;
}

void CRavelbyCtrl::chooseEntry(int position) {
  if (readOnly_ || position < 0 || position >= entries_.size()) return;
  VEYRA_HANDLER_TRY
  if (numeric_) {
    // Takes the preset itself and not the entry's text, which is rounded: 12.5 mm shown as 0.49
    // inch still gives 12.5 mm.
    double mm = 0.0;
    VEYRA_CHECK(presets_[position]->GetMM(&mm), presets_[position].Get());
    VEYRA_CHECK(value_->SetMM(mm), value_.Get());
    refreshText();
  } else {
    showGuarded(entries_[position]);
  }
  menuOpen_ = false;
  checkValueChanged();
  VEYRA_HANDLER_CATCH
}

HRESULT CRavelbyCtrl::AppendMenuItem(const QString& text) {
  if (entries_.size() >= kMaxEntries) return S_OK;
  rebuildMenu(entries_ + QStringList{text});
  return S_OK;
}

HRESULT CRavelbyCtrl::InsertMenuItem(const QString& text, unsigned short index) {
  // A full menu or an index from kMaxEntries up changes nothing, yet returns S_OK. An index past
  // the end but below the limit appends: 9 with three entries inserts at 3.
  if (index >= kMaxEntries || entries_.size() >= kMaxEntries) return S_OK;
  QStringList texts = entries_;
  texts.insert(std::min<qsizetype>(index, texts.size()), text);
  rebuildMenu(texts);
  return S_OK;
}

HRESULT CRavelbyCtrl::RemoveMenuItem(const QString& text, short index) {
  if (index >= kMaxEntries) return S_OK;
  // Index -1 looks for the first entry with this text; any other index ignores the text. No match,
  // or another negative index, leaves p below zero and removes nothing.
  const qsizetype p = index == -1 ? entries_.indexOf(text) : index;
  if (p < 0 || p >= entries_.size()) return S_OK;
  QStringList texts = entries_;
  texts.removeAt(p);
  rebuildMenu(texts);
  return S_OK;
}

HRESULT CRavelbyCtrl::ResetContent() {
  rebuildMenu({});
  return S_OK;
}

HRESULT CRavelbyCtrl::appendPreset(double v, _ELengthUnit unit) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!numeric_ || entries_.size() >= kMaxEntries) return;
    v = clampIn(v, unit);
    // The preset must be stored first: its slot is the current entry count, which AppendMenuItem
    // raises.
    setIn(presets_[entries_.size()].Get(), v, unit);
    AppendMenuItem(QString::number(inDisplayUnit(v, unit), 'f'));
    refreshText();
  });
}

HRESULT CRavelbyCtrl::insertPreset(double v, _ELengthUnit unit, unsigned short index) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    const int n = int(entries_.size());
    if (!numeric_ || n >= kMaxEntries) return;
    v = clampIn(v, unit);
    if (index < n) {
      // Copies from the end down, so that no preset is overwritten before it has moved. With two
      // entries and index 0, preset 1 goes to 2, 0 goes to 1, and slot 0 takes the new value.
      for (int p = n; p > index; --p) VEYRA_CHECK(presets_[p - 1]->CopyTo(presets_[p].Get()), presets_[p - 1].Get());
      setIn(presets_[index].Get(), v, unit);
    } else {
      setIn(presets_[n].Get(), v, unit);
    }
    InsertMenuItem(QString::number(inDisplayUnit(v, unit), 'f'), index);
    refreshText();
  });
}

HRESULT CRavelbyCtrl::removePreset(double v, _ELengthUnit unit, short index) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!numeric_) return;
    QString text = presetText(inDisplayUnit(v, unit));
    if (showUnits_) text += QStringLiteral("  ") + unitName();
    // Looked up before the removal, since the shift below still needs the position. Values with
    // the same shown text count as equal, and the first of them goes.
    const qsizetype p = index == -1 ? entries_.indexOf(text) : index;
    const qsizetype before = entries_.size();
    RemoveMenuItem(text, index);
    // The presets close the gap only if an entry really went; otherwise they would no longer match
    // the texts.
    if (entries_.size() < before)
      for (qsizetype q = p; q + 1 < kMaxEntries; ++q)
        VEYRA_CHECK(presets_[q + 1]->CopyTo(presets_[q].Get()), presets_[q + 1].Get());
    refreshText();
  });
}

HRESULT CRavelbyCtrl::AppendMenuItemMM(double v) { return appendPreset(v, LengthUnit_mm); }
HRESULT CRavelbyCtrl::AppendMenuItemFP(long v) { return appendPreset(double(v), LengthUnit_Pixel); }
HRESULT CRavelbyCtrl::AppendMenuItemIN(double v) { return appendPreset(v, LengthUnit_inch); }
HRESULT CRavelbyCtrl::InsertMenuItemMM(double v, unsigned short i) { return insertPreset(v, LengthUnit_mm, i); }
HRESULT CRavelbyCtrl::InsertMenuItemFP(long v, unsigned short i) {
  return insertPreset(double(v), LengthUnit_Pixel, i);
}
HRESULT CRavelbyCtrl::InsertMenuItemIN(double v, unsigned short i) { return insertPreset(v, LengthUnit_inch, i); }
HRESULT CRavelbyCtrl::RemoveMenuItemMM(double v, short i) { return removePreset(v, LengthUnit_mm, i); }
HRESULT CRavelbyCtrl::RemoveMenuItemFP(long v, short i) { return removePreset(double(v), LengthUnit_Pixel, i); }
HRESULT CRavelbyCtrl::RemoveMenuItemIN(double v, short i) { return removePreset(v, LengthUnit_inch, i); }

}  // namespace veyra::controls::unit_edit
