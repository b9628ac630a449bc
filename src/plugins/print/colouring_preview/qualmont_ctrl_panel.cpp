// The control and its tool panel: the panel follows the current object, the panes' values go
// into it, the panel's messages run the page's commands, and the design's events reach the
// colouring objects.
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstring>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/texmap_scene.h"
#include "framework/veyra_exception.h"
#include "print_texmap_obj.h"
#include "print_text_obj.h"
#include "print_varitint_obj.h"
#include "property_panel.h"
#include "qualmont_ctrl.h"
#include "qualmont_messages.h"
#include "qualmont_texts.h"
#include "texmap_pane.h"
#include "text_pane.h"
#include "tool_base_wnd.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"
#include "ui/fields/pic_button.h"
#include "varitint_pane.h"

namespace veyra::print::colouring_preview {

namespace {

// The caption loses its outer blanks before it is joined to the properties word, so padding in the
// stored text does not widen the gap in the title.
QString titleOf(int kindText) {
  return QStringLiteral("%1 %2").arg(QualmontText(kindText).trimmed(), QualmontText(kTextTitleProperties));
}

// Gives 0 for a null object, for one without IObserverSink and for one whose sink leaves the id
// unset. The callers that keep or compare ids treat 0 as "not observed", so a failed query needs
// no error path of its own.
unsigned long observerIdOf(IUnknown* object) {
  ComPtr<IObserverSink> sink;
  unsigned long id = 0;
  if (object && SUCCEEDED(queryInterface(object, sink.ReleaseAndGetAddressOf())) && sink)
    (void)sink->GetObserverID(&id);
  return id;
}

}  // namespace

// ---- what the page tells

void CQualmontCtrl::CurrentObjectChanged(int) {
  // The index passed in is not used: the refresh asks the page for its current index itself.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { RefreshToolPanel(); });
}

// The combo is built again from the list: the selection's refresh may have rebuilt it without
// the deleted object already, and taking the index out again took another object off the list
// while the page and the print kept it.
void CQualmontCtrl::ObjectDeleted(int) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { RefreshToolPanel(); });
  QComboBox* combo = ToolPanel()->Combo();
  if (objects_.empty()) {
    combo->setEnabled(false);
    ToolPanel()->EnablePositionFields(false);
  }
}

// The refresh comes first because it refills the name list and enters the current index again;
// blanking the list before it would be undone. The list's signals are blocked so that the blanking
// is not taken for a choice by the user.
void CQualmontCtrl::SelectionCleared() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    RefreshToolPanel();
    QComboBox* combo = ToolPanel()->Combo();
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    ToolPanel()->PropertyPanel()->TitleStrip()->SetTitle(QualmontText(kTextNoCurrentObject));
  });
}

void CQualmontCtrl::EnableArrangeButtons(bool enable) { ToolPanel()->EnableAlignButtons(enable); }

// ---- the panel's messages

void CQualmontCtrl::OnToolMessage(int message, int wParam) {
  // wParam depends on the message: for Msg_SelectObject it is the index in the object list, for
  // Msg_Fetch the sort of object to insert (0 colouring, 1 text, 3 texture map; other numbers
  // insert nothing). The remaining messages ignore it and work on the page's own selection or
  // current object.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    switch (message) {
      case Msg_SelectObject:
        // The old selection is dropped first, so that the object picked in the list replaces it
        // instead of joining it.
        preview_->DeselectAll();
        preview_->SelectPrintObject(wParam, true);
        break;
      case Msg_RenameObject: renameCurrent(); break;
      case Msg_Fetch:
        if (wParam == 0) FetchVaritint();
        if (wParam == 1) FetchText();
        if (wParam == 3) FetchTexMap();
        break;
      case Msg_DeleteCurrent:
        if (CurrentIndex() >= 0) preview_->DeletePrintObject(CurrentIndex());
        break;
      case Msg_AlignLeft: preview_->AlignLeft(); break;
      case Msg_AlignRight: preview_->AlignRight(); break;
      case Msg_AlignTop: preview_->AlignTop(); break;
      case Msg_AlignBottom: preview_->AlignBottom(); break;
      case Msg_SameSize: preview_->MakeSameSize(); break;
      // No value is stored here, the page is only drawn again.
      case Msg_FieldChanged: preview_->InvalidatePage(); break;
      case Msg_DistributeH: preview_->DistributeHorizontally(); break;
      case Msg_DistributeV: preview_->DistributeVertically(); break;
      case Msg_LoadLayout: LoadLayout(); break;
      case Msg_SaveLayout: SaveLayout(); break;
      default: break;
    }
  });
}

// An empty name deletes the current object; another renames it (the combo's list keeps the
// old entry until the next refresh).
void CQualmontCtrl::renameCurrent() {
  const int current = CurrentIndex();
  // The page's index is negative without a current object, so it is tested at both ends before it
  // reaches the list.
  if (current < 0 || current >= int(objects_.size())) return;
  const QString text = ToolPanel()->Combo()->currentText();
  // Only a text of length zero deletes. A single blank is a name like another and is stored
  // untrimmed.
  if (text.isEmpty())
    preview_->DeletePrintObject(current);
  else
    objects_[std::size_t(current)]->GetName() = text;
}

// ---- the refresh

void CQualmontCtrl::RefreshToolPanel() {
  // Everything is rebuilt from the object list and the page's current index, so callers need not
  // say what changed. Without a valid current object the panel is emptied and the function returns
  // early; otherwise the object's kind chooses the one pane to fill.
  CObjectToolPanel* panel = ToolPanel();
  CObjectPropertyPanel* properties = panel->PropertyPanel();
  QComboBox* combo = panel->Combo();
  const int current = CurrentIndex();
  {
    // Clearing the combo and adding the first entry both move its current index by themselves.
    // Unblocked, each refresh would signal choices that nobody made.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const auto& o : objects_) combo->addItem(o->GetName());
    combo->setEnabled(true);
    // Entries are added in list order, so an entry's position is the object's index and two
    // objects of the same name stay distinct. With three objects, a current index of 1 chooses the
    // second entry, while 3 or -1 chooses none.
    combo->setCurrentIndex(current >= 0 && current < int(objects_.size()) ? current : -1);
  }
  // The order text, colouring, texture map is relied on by the fixed indices in the switch below;
  // it is not the numbering that Msg_Fetch uses.
  QWidget* panes[3] = {properties->TextPane(), properties->VaritintPane(), properties->TexMapPane()};
  // Inserting a texture map needs no current object, only the texture mapping.
  panel->EnableFetchTexMap(preview_->IsTexMapAvailable());
  if (current < 0 || current >= int(objects_.size())) {
    // The list stays open while it holds objects: greyed and blank after a delete, it hid
    // the objects the page still showed and would print.
    combo->setEnabled(!objects_.empty());
    panel->ShowContentToggle(false);
    panel->Button(290)->hide();
    panel->FillPositionFields();  // 0.0 without a selection
    panel->EnablePositionFields(false);
    panel->EnableDistributeButtons(false);
    for (QWidget* p : panes) p->hide();
    return;
  }
  CPrintObject& o = *objects_[std::size_t(current)];
  panel->FillPositionFields();
  panel->ShowContentToggle(true);
  panel->Button(290)->show();
  const std::size_t selected = preview_->Selection().size();
  panel->EnablePositionFields(selected <= 1);
  // Distributing needs at least three objects: with two there is none in between to move.
  panel->EnableDistributeButtons(selected > 2);
  panel->ContentToggle()->put_State(o.GetVisible() ? 1 : 0);
  switch (o.GetKind()) {
    case PrintObjectKind_Text:
      properties->TitleStrip()->SetTitle(titleOf(kTextTextCaption));
      panes[1]->hide(), panes[2]->hide(), panes[0]->show();
      loadTextPane(o);
      break;
    case PrintObjectKind_Varitint:
      properties->TitleStrip()->SetTitle(titleOf(kTextColouringCaption));
      panes[0]->hide(), panes[2]->hide(), panes[1]->show();
      loadVaritintPane(o);
      break;
    case PrintObjectKind_TexMap:
      // The pane is not shown here, unlike the two others: loadTexMapPane() shows it only when the
      // object has a scene.
      panes[0]->hide(), panes[1]->hide();
      loadTexMapPane(o);
      break;
    default: break;
  }
}

// The cast is unchecked, so the caller must have tested GetKind() first. The same holds for the
// other load and apply functions that take a CPrintObject.
void CQualmontCtrl::loadTextPane(CPrintObject& object) {
  auto& o = static_cast<CPrintTextObj&>(object);
  CTextPropSheet* pane = ToolPanel()->PropertyPanel()->TextPane();
  pane->font = o.GetFont();
  pane->text = o.GetText();
  pane->colour = o.GetTextColor();
  // These three flags are derived from the font: only a weight equal to kBoldWeight counts as
  // bold. applyText() writes back the pane's font and not the flags, so a change of style reaches
  // the object only through the font.
  pane->bold = o.GetFont().weight == kBoldWeight;
  pane->italic = o.GetFont().italic == 1;
  pane->underline = o.GetFont().underline == 1;
  pane->alignment = int(o.GetAlignment());
  pane->antialias = o.GetAntialiased();
  pane->UpdateControls();
}

void CQualmontCtrl::loadVaritintPane(CPrintObject& object) {
  auto& o = static_cast<CPrintVaritintObj&>(object);
  CVaritintPropSheet* pane = ToolPanel()->PropertyPanel()->VaritintPane();
  // This is the object's own design, which can be another than the control's design_; names,
  // packages and resolution below all come from it.
  IPattern* design = o.Pattern();
  VEYRA_REQUIRE_IN(design);
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  // The blocker lives to the end of the function, so it also covers the final choice of the
  // colorway.
  const QSignalBlocker block(pane->colorways);
  pane->colorways->clear();
  unsigned short count = 0;
  VEYRA_CHECK(info->GetNumberOfColorways(&count), info.Get());
  for (unsigned short i = 0; i < count; ++i) {
    ComPtr<IColorwayHeader> header;
    VEYRA_CHECK(info->GetColorwayHeader(i, header.ReleaseAndGetAddressOf()), info.Get());
    QString name;
    // A missing header still adds an entry, with an empty name. Skipping it would shift the later
    // entries, and applyVaritint() stores the entry's position as the colorway number.
    if (header) VEYRA_CHECK(header->GetName(&name), header.Get());
    pane->colorways->addItem(name);
  }
  pane->colorways->setCurrentIndex(count > 0 ? 0 : -1);
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design);
  // The colorway can be chosen with no package or one; from two packages on the list is locked.
  pane->colorways->setEnabled(packages <= 1);
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  // Without raw data the resolution stays at 1 by 1, never 0.
  double resX = 1, resY = 1;
  if (raw) {
    VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
    VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
  }
  pane->SetSourceRes(resX, resY);
  const VaritintSettings& s = o.GetSettings();
  pane->SetSource(s.sourceX, s.sourceY, s.sourceWidth, s.sourceHeight);
  pane->SetPercentage(s.percentage);
  // A simulation display is shown at actual size whatever mode its settings hold, and the mode
  // list is locked to match. The object's settings are not changed by this.
  const int mode = o.IsSimulationDisplay() ? int(VaritintImage_ActualSize) : s.imageMode;
  pane->EnableModeCombo(!o.IsSimulationDisplay());
  pane->SetLayoutMode(mode);
  pane->EnableGroupsForMode(mode);
  pane->SetFlag256(s.showBlocks != 0);
  pane->SetFlag276(s.bothSides);
  pane->SetFlag259(s.fillWithRepeats != 0);
  // A colorway beyond the list shows no entry: with 3 colorways, number 2 chooses the last and
  // number 3 gives -1. applyVaritint() then leaves the object's colorway as it is.
  pane->colorways->setCurrentIndex(o.GetColorway() < count ? int(o.GetColorway()) : -1);
}

void CQualmontCtrl::loadTexMapPane(CPrintObject& object) {
  auto& o = static_cast<CPrintTexMapObj&>(object);
  CObjectPropertyPanel* properties = ToolPanel()->PropertyPanel();
  CTexMapPropSheet* pane = properties->TexMapPane();
  ITexMapScene* scene = o.GetScene();
  // This test stands before the title is set, so an object without a scene leaves the title strip
  // unchanged.
  if (!scene) {
    pane->hide();
    return;
  }
  properties->TitleStrip()->SetTitle(titleOf(kTextTexMapCaption));
  pane->show();
  // Fills either list, the flag choosing which pair of scene calls is used. An entry number
  // outside the list chooses nothing: with 2 names, 1 is the last valid choice and 2 gives -1.
  const auto fill = [&](QComboBox* combo, bool firstList, int chosen) {
    const QSignalBlocker block(combo);
    combo->clear();
    unsigned int n = 0;
    VEYRA_CHECK(firstList ? scene->GetFirstCount(&n) : scene->GetSecondCount(&n), scene);
    for (unsigned int i = 0; i < n; ++i) {
      QString name;
      VEYRA_CHECK(firstList ? scene->GetFirstName(i, &name) : scene->GetSecondName(i, &name), scene);
      combo->addItem(name);
    }
    combo->setCurrentIndex(chosen >= 0 && chosen < combo->count() ? chosen : -1);
  };
  fill(pane->first, true, o.GetFirstEntry());
  fill(pane->second, false, o.GetSecondEntry());
}

// ---- the panes' values

void CQualmontCtrl::ApplyPaneValues(QWidget* pane, int kind) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const int current = CurrentIndex();
    // The pane pointer is only tested for null; the values are read from the property panel's own
    // panes, chosen by kind.
    if (current < 0 || current >= int(objects_.size()) || !pane) return;
    CPrintObject& o = *objects_[std::size_t(current)];
    // A pane of another kind than the object's (a queued notice after the current object
    // changed) only redraws.
    if (kind == o.GetKind()) {
      if (kind == PrintObjectKind_Text) applyText(o);
      if (kind == PrintObjectKind_Varitint) applyVaritint(o);
      if (kind == PrintObjectKind_TexMap) applyTexMap(o);
    }
    preview_->InvalidatePage();
  });
}

void CQualmontCtrl::applyText(CPrintObject& object) {
  auto& o = static_cast<CPrintTextObj&>(object);
  const CTextPropSheet* pane = ToolPanel()->PropertyPanel()->TextPane();
  o.SetText(pane->text);
  o.SetFont(pane->font);
  o.SetAlignment(unsigned(pane->alignment));
  o.SetTextColor(pane->colour);
  o.SetAntialiased(pane->antialias);
}

void CQualmontCtrl::applyVaritint(CPrintObject& object) {
  auto& o = static_cast<CPrintVaritintObj&>(object);
  CVaritintPropSheet* pane = ToolPanel()->PropertyPanel()->VaritintPane();
  // The mode is set in the pane before its values are read, so that the copy below picks up the
  // pane's state after it.
  if (o.IsSimulationDisplay()) pane->SetLayoutMode(VaritintImage_ActualSize);
  // The pane's values are laid over a copy of the present settings, so a field that the pane does
  // not carry keeps its value.
  VaritintSettings s = o.GetSettings();
  s.percentage = pane->percentage;
  s.sourceX = pane->sourceX;
  s.sourceY = pane->sourceY;
  s.sourceWidth = pane->sourceWidth;
  s.sourceHeight = pane->sourceHeight;
  s.showBlocks = pane->showBlocks;
  s.imageMode = pane->imageMode;
  s.fillWithRepeats = pane->fillWithRepeats;
  s.bothSides = pane->bothSides != 0;
  o.SetSettings(s);
  // Without a chosen entry the index is -1, which the cast would turn into colorway 65535.
  if (pane->colorways->currentIndex() >= 0) o.SetColorway(static_cast<unsigned short>(pane->colorways->currentIndex()));
  o.SetReRender(true);
}

void CQualmontCtrl::applyTexMap(CPrintObject& object) {
  auto& o = static_cast<CPrintTexMapObj&>(object);
  CTexMapPropSheet* pane = ToolPanel()->PropertyPanel()->TexMapPane();
  // The pane must read its controls back before the two indices are taken from its fields.
  pane->ReadBack();
  o.SetFirstEntry(pane->firstIndex);
  o.SetSecondEntry(pane->secondIndex);
  o.SetReRender(true);
}

// ---- the design's events

void CQualmontCtrl::observeDesign() {
  // design_ must be set, since it is called below without a test. The ids are taken now, while
  // both objects are alive, because an event names its sender by id alone.
  AddObserverTo(design_.Get(), 1);
  designId_ = observerIdOf(design_.Get());
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design_->GetColorInfo(info.ReleaseAndGetAddressOf()), design_.Get());
  if (!info) return;
  AddObserverTo(info.Get(), 1);
  // The reference is kept so that the observer can later be removed from this same object without
  // asking the design for it again.
  observedInfo_ = info;
  infoId_ = observerIdOf(info.Get());
}

void CQualmontCtrl::stopObservingDesign(bool tolerant) {
  const int t = tolerant ? 1 : 0;
  // Each id is set to 0, and the colour information's pointer taken out of the member, before the
  // observer is removed. An event that arrives during the removal then no longer matches, and a
  // second call finds nothing to do. design_ itself stays set; releasing it is left to the caller.
  if (observedInfo_) {
    const ComPtr<IUnknown> info = std::move(observedInfo_);
    infoId_ = 0;
    RemoveObserverFrom(info.Get(), t);
  }
  if (design_ && designId_) {
    designId_ = 0;
    RemoveObserverFrom(design_.Get(), t);
  }
}

void CQualmontCtrl::detachEnded(unsigned long source) {
  // An id of 0 marks something not observed. Without this test a source of 0 would match an id
  // that has already been cleared.
  if (source == 0) return;
  // The end of the colour information alone leaves the design attached and observed.
  if (source == infoId_ && observedInfo_) {
    const ComPtr<IUnknown> info = std::move(observedInfo_);
    infoId_ = 0;
    RemoveObserverFrom(info.Get(), 1);
  }
  if (source == designId_ && design_) {
    // The observers go first, because their removal still needs design_; the reference is released
    // after that.
    stopObservingDesign(true);
    design_.Reset();
  }
}

HRESULT CQualmontCtrl::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  VEYRA_COM_TRY
  switch (event) {
    case ObserverEvent_Destroy: detachEnded(source); break;
    case ObserverEvent_AddColorway:
    case ObserverEvent_ColorwayNameChanged:
    case ObserverEvent_ColorwayPropertyChanged: colorwaysChanged(); break;
    case ObserverEvent_RemoveColorway: {
      unsigned short removed = 0;
      // The removed colorway's number arrives as raw bytes, which need not be aligned for a direct
      // read. If they are missing or too few, no object is reset, but the panel and the page are
      // still refreshed.
      if (data && size >= int(sizeof removed)) std::memcpy(&removed, data, sizeof removed);
      // The objects are corrected before the refresh, so that the panel is filled with their new
      // colorway and not the removed one.
      if (data && size >= int(sizeof removed)) colorwayRemoved(source, removed);
      colorwaysChanged();
      break;
    }
    case ObserverEvent_BlendOpacityChanged: blendOpacityChanged(); break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CQualmontCtrl::colorwaysChanged() {
  RefreshToolPanel();
  preview_->InvalidateVaritintObjects();
  preview_->InvalidatePage();
}

// Only the colourings of the design that told it, showing the removed colorway, go to 0.
void CQualmontCtrl::colorwayRemoved(unsigned long source, unsigned short colorway) {
  for (const auto& o : objects_) {
    if (o->GetKind() != PrintObjectKind_Varitint || !o->Pattern()) continue;
    auto& v = static_cast<CPrintVaritintObj&>(*o);
    // For the control's own design the stored ids are enough. For an object showing another
    // design, that design and then its colour information are asked for their ids; a failing query
    // counts as no match.
    bool fromSource = o->Pattern() == design_.Get() && (source == designId_ || source == infoId_);
    if (!fromSource) {
      fromSource = observerIdOf(o->Pattern()) == source;
      ComPtr<IColorInfo> info;
      if (!fromSource && SUCCEEDED(o->Pattern()->GetColorInfo(info.ReleaseAndGetAddressOf())) && info)
        fromSource = observerIdOf(info.Get()) == source;
    }
    if (fromSource && v.GetColorway() == colorway) v.SetColorway(0);
  }
}

void CQualmontCtrl::blendOpacityChanged() {
  if (!design_) return;
  unsigned short opacity = 1;
  VEYRA_CHECK(design_->GetBlendOpacity(&opacity), design_.Get());
  // Only an opacity of 0 acts, by switching the blocks off. A later change to another value does
  // not switch them on again here.
  if (opacity != 0) return;
  for (const auto& o : objects_) {
    if (o->GetKind() != PrintObjectKind_Varitint) continue;
    auto& v = static_cast<CPrintVaritintObj&>(*o);
    VaritintSettings s = v.GetSettings();
    s.showBlocks = 0;
    v.SetSettings(s);
    v.SetReRender(true);
  }
  preview_->InvalidatePage();
}

// ---- after printing

void CQualmontCtrl::enablePanelAfterPrint() {
  // The states follow from the number selected at this moment. With none, aligning, position
  // fields and distributing are all off; one opens only the position fields, two only aligning,
  // and three or more aligning and distributing.
  CObjectToolPanel* panel = ToolPanel();
  const std::size_t selected = preview_->Selection().size();
  panel->EnableAlignButtons(selected > 1);
  panel->EnableFetchTexMap(preview_->IsTexMapAvailable());
  panel->EnableFetchVaritint(true);
  panel->ShowContentToggle(true);
  panel->EnablePositionFields(selected == 1);
  panel->EnableDistributeButtons(selected > 2);
  // These buttons are enabled whatever is selected. Enabling does not show a hidden button, so 290
  // stays out of sight if the refresh hid it.
  for (const int id : {215, 214, 291, 292, 290}) panel->Button(id)->setEnabled(true);
}

}  // namespace veyra::print::colouring_preview
