// The window's reactions to the events of its design, the design's colour information and the
// command. Event records are read only as far as their size covers the field.
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QPointer>
#include <cstring>
#include <vector>

#include "color_info_dialog.h"
#include "color_info_sink_p.h"
#include "design_reads_p.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_events.h"
#include "package_dialog.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/fields/pic_button.h"
#include "ui/widgets/veyra_combo_box.h"

#include <QToolButton>

namespace veyra::colorinfo {

namespace {

// Copies a value out of a raw event record, which need not be aligned for T, hence memcpy. The
// whole value must fit: an unsigned short at offset 4 needs a size of at least 6. On a null or
// shorter record it returns false and leaves *out untouched, so callers chain it with && and
// ignore the event.
template <class T>
bool field(const unsigned char* data, int size, int offset, T* out) {
  if (!data || size < offset + int(sizeof(T))) return false;
  std::memcpy(out, data + offset, sizeof(T));
  return true;
}

}  // namespace

// The pages get the event first, before this window's own gate, so they hear events the window
// drops. The loop runs over a copy of the list because a page's reaction may change pages_, and
// the QPointers turn null for pages deleted meanwhile.
HRESULT CColorInfoDialog::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  // The pages follow the design with gates of their own.
  for (const QPointer<CPackageDialog>& page : std::vector<QPointer<CPackageDialog>>(pages_.begin(), pages_.end()))
    if (page) page->InformedAction(source, event, data, size);
  // These two are tested ahead of the gate below. Begin leaves handlingEvent_ set after returning,
  // so the window ignores everything until the design sends End; behind the gate, End itself would
  // be dropped and the flag would stay set.
  if (design_ && fromDesign(source)) {
    if (event == ObserverEvent_BeginPackageTransformation) {
      handlingEvent_ = true;
      return S_OK;
    }
    if (event == ObserverEvent_EndPackageTransformation) {
      handlingEvent_ = false;
      return S_OK;
    }
  }
  // An event that arrives while another is being handled is dropped, not queued, and still
  // answered with S_OK. This stops changes made by a handler from re-entering it, so a handler
  // must itself do any refresh its own changes call for.
  if (handlingEvent_) return S_OK;
  handlingEvent_ = true;
  const HRESULT hr = comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { handleEvent(source, event, data, size); });
  handlingEvent_ = false;
  return hr;
}

// The source id is matched against the design, its colour information and the command, and a case
// usually tests that match before it reads the record. u16, u32 and u8 are scratch values that
// hold something meaningful only after field() has returned true.
void CColorInfoDialog::handleEvent(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) {
  const bool design = fromDesign(source);
  const bool info = fromColorInfo(source);
  unsigned short u16 = 0;
  unsigned int u32 = 0;
  unsigned char u8 = 0;
  switch (event) {
    case ObserverEvent_Destroy:
      if (fromCommand(source))
        onCommandDestroyed();
      else if (design)
        onDesignDestroyed();
      return;
    case ObserverEvent_PackageSequenceChanged: {
      unsigned short to = 0;
      if (design && field(data, size, 0, &u16) && field(data, size, 2, &to)) OnPackageSequenceChanged(u16, to);
      return;
    }
    // The single change counts when it comes from the colour information, the multiple one when it
    // comes from the design. In the mask view the list shows no colorway rows, so there is nothing
    // to refresh.
    case ObserverEvent_BaseColorChanged:
    case ObserverEvent_MultipleBaseColorChanged:
      if (((event == ObserverEvent_BaseColorChanged && info) || (event != ObserverEvent_BaseColorChanged && design)) &&
          !maskList_)
        RefreshColorwayItem(currentColorway_);
      return;
    case ObserverEvent_AddScreen:
    case ObserverEvent_RemoveScreen:
    case ObserverEvent_BlotchChanged:
      if (info || design) {
        RefreshAddDialog();
        RefreshAllColorwayItems();
        for (CPackageDialog* page : pages_)
          if (page) page->RefreshLists();
      }
      return;
    // The button follows a removal reported by the colour information or a toggle reported by the
    // design, while the mask rows below accept either source for both events.
    case ObserverEvent_RemoveMask:
    case ObserverEvent_ToggleMask:
      if (((event == ObserverEvent_RemoveMask && info) || (event == ObserverEvent_ToggleMask && design)) && maskList_)
        UpdateQuickMaskButton();
      // The mask rows are shown: they follow the design's masks.
      if ((info || design) && maskList_) scheduleMaskRows();
      return;
    case ObserverEvent_AddMask:
    case ObserverEvent_MaskSequenceChanged:
    case ObserverEvent_MaskNameChanged:
    case ObserverEvent_MaskOverviewChanged:
      if ((info || design) && maskList_) scheduleMaskRows();
      return;
    case ObserverEvent_AddColorway:
      if (info) OnColorwayAdded();
      return;
    case ObserverEvent_RemoveColorway:
      if (info && field(data, size, 0, &u16)) OnColorwayRemoved(u16);
      return;
    case ObserverEvent_AddPackage:
      if (design) OnPackageAdded();
      return;
    case ObserverEvent_RemovePackage:
      if (design && field(data, size, 0, &u16)) OnPackageRemoved(u16);
      return;
    case ObserverEvent_ScreenNameChanged:
      if (info || design) {
        RefreshAddDialog();
        RefreshColorwayItem(currentColorway_);
        for (CPackageDialog* page : pages_)
          if (page) page->RefreshLists();
      }
      return;
    case ObserverEvent_PackageNameChanged:
      if (design && field(data, size, 0, &u16) && u16 == currentPackage_) OnPackageNameChanged();
      return;
    case ObserverEvent_ColorwayNameChanged:
      if (design && field(data, size, 0, &u16)) OnColorwayNameChanged(u16);
      return;
    case ObserverEvent_PatternLockChanged:
      if (design && field(data, size, 0, &u8)) EnableControls(u8 == 0);
      return;
    // The number is read back from the colour information instead of the record, so the record's
    // size does not matter here.
    case ObserverEvent_ColorwayChanged:
      if (info) {
        SelectColorway(reads::currentColorway(colorInfo_.Get()));
        for (CPackageDialog* page : pages_)
          if (page) page->RefreshLists();
      }
      return;
    case ObserverEvent_ColorInfoLoaded:
      // Unlike in the other cases, a record too short for the mode does not cancel the reaction:
      // the window reattaches with mode 0.
      if (design) reattach(field(data, size, 0, &u32) ? u32 : 0);
      return;
    case ObserverEvent_BlendOpacityChanged:
      if (design) UpdateOpacityFromDesign();
      return;
    case ObserverEvent_PreChangePatternOfDocAndView:
      // The view is about to take another design: the pages' state goes to the command first.
      if (design) CollectPackageEntries();
      return;
    case ObserverEvent_PatternChanged:
      if (design) {
        QString title;
        VEYRA_CHECK(design_->GetTitle(&title), design_.Get());
        setWindowTitle(title);
      }
      return;
    case ObserverEvent_CurrentPackageChanged:
      if (design && field(data, size, 0, &u16)) OnCurrentPackageChanged(u16);
      return;
    case ObserverEvent_ColorInfoModeChanged:
      if (info && field(data, size, 0, &u32)) onColorInfoModeEvent(u32);
      return;
    case ObserverEvent_EyeDropperColorChanged:
      // Only the value 1 switches the eye dropper off; other values leave the button and its flag
      // alone.
      if (design && field(data, size, 0, &u32) && u32 == 1) {
        eyeDropper_->setChecked(false);
        eyeDropperOn_ = false;
      }
      return;
    case ObserverEvent_DisplayModeChanged:
      if (design) {
        OnDisplayModeChanged();
        RefreshAllColorwayItems();
      }
      return;
    case ObserverEvent_BaseColorForColorwayNrChanged:
      // The colorway number sits behind four bytes that are not read here, so the record must have
      // at least six.
      if (info && !maskList_ && field(data, size, 4, &u16)) RefreshColorwayItem(u16);
      return;
    case ObserverEvent_PackagePosChanged:
      if (design) RefreshAllColorwayItems();
      return;
    case ObserverEvent_StartPaste:
      if (design) onStartPaste();
      return;
    case ObserverEvent_EndPaste:
      if (design) onEndPaste();
      return;
    case ObserverEvent_QuickMaskDisplayModeChanged:
      // Zero releases the button; a nonzero mode does not press it.
      if (design && field(data, size, 0, &u32) && u32 == 0) quickMask_->SetCheck(false);
      return;
    case ObserverEvent_ColorwaySequenceChanged:
      if (info) onColorwaySequenceChanged();
      return;
    case ObserverEvent_HotKeyPressed:
      if (field(data, size, 0, &u32)) onHotKey(u32);
      return;
    case ObserverEvent_PatternValidityChanged:
      if (design && field(data, size, 0, &u8) && u8 != 0) reattach(1);
      return;
    case ObserverEvent_FlashDisplayModeChanged:
      if (design && field(data, size, 0, &u8)) flash_->SetCheck(u8 != 0);
      return;
    case ObserverEvent_JobSizeDisplayModeChanged:
      if (design && field(data, size, 0, &u8)) jobSize_->SetCheck(u8 != 0);
      return;
    case ObserverEvent_JobSizeModeChanged:
      if (design_) onJobSizeModeChanged();
      return;
    case ObserverEvent_ObjectFlattened:
    case ObserverEvent_VectorObjectSet:
    case ObserverEvent_EditUndo:
      if (!maskList_) RefreshAllColorwayItems();
      return;
    case ObserverEvent_ToggleScreen:
    case ObserverEvent_TogglePicture:
    case ObserverEvent_MultipleToggleModel:
      if (design)
        for (CPackageDialog* page : pages_)
          if (page) page->ReportVisibility();
      return;
    case ObserverEvent_EnableColorInfoOpacitySlider:
      if (!field(data, size, 0, &u8)) return;
      // Nonzero enables the check box and the slider outright. Zero does not simply disable them
      // but leaves their state to UpdateOpacitySlider.
      if (u8 != 0) {
        opacityCheck_->setEnabled(true);
        slider_->SetEnableControl(true);
      } else {
        UpdateOpacitySlider();
      }
      return;
    default: return;  // SaveCIStructs and LoadCIStructs stay with the command
  }
}

// The flag is cleared before the sink is removed, so a repeated call does not try the removal
// again. Observers are told while the window still has its controls and design, which are released
// afterwards.
void CColorInfoDialog::onCommandDestroyed() {
  if (observingCommand_) {
    observingCommand_ = false;
    ComPtr<IObserving> observing;
    if (SUCCEEDED(queryInterface(static_cast<IVeyraCommand*>(&command_), observing.ReleaseAndGetAddressOf())) &&
        observing)
      observing->TryRemoveObserver(sink_.Get());
  }
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
  ReleaseControls();
  ReleasePattern();
  for (CPackageDialog* page : pages_)
    if (page) page->CloseInvertDialog();
}

// The sink is removed while design_ still holds the design; then pointer and id are cleared, so
// observers told next, and the release steps after them, find no design. A colour pick still
// waiting in its nested event loop is made to return before the window hides.
void CColorInfoDialog::onDesignDestroyed() {
  if (observingDesign_ && design_) {
    ComPtr<IObserving> observing;
    if (SUCCEEDED(design_.As(&observing)) && observing) observing->TryRemoveObserver(sink_.Get());
  }
  observingDesign_ = false;
  design_ = nullptr;
  designId_ = 0;
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
  ReleaseControls();
  ReleasePattern();
  dropPackagePages();
  if (pickLoop_) pickLoop_->quit();
  hide();
}

// Attaches the same design again. The local reference keeps it alive while SetPattern, given a raw
// pointer, replaces design_. The list mode is then applied anew from maskList_, so the window
// stays in the view it was in.
void CColorInfoDialog::reattach(unsigned int mode) {
  ComPtr<IPattern> design = design_;
  SetPattern(design.Get(), int(mode), maskList_);
  SetListMode(maskList_);
  RefreshAddDialog();
  RefreshAllColorwayItems();
}

// The mode is applied only when it differs, but the one-brush button is brought in line each time.
// With none of the three bits set it becomes unavailable and is switched off; with at least one it
// becomes available, and whether it is on stays as it was.
void CColorInfoDialog::onColorInfoModeEvent(unsigned int mode) {
  if (mode != colorInfoMode_) {
    SetColorInfoMode(mode);
    RefreshAllColorwayItems();
  }
  if (!(mode & (ColorInfoMode_Edit | ColorInfoMode_Plugin | ColorInfoMode_PluginNoPicture))) {
    oneBrushAvailable_ = false;
    oneBrushOn_ = false;
    oneBrush_->setChecked(false);
    setPicture(oneBrush_, 11137);
  } else {
    oneBrushAvailable_ = true;
    setPicture(oneBrush_, 11134);
  }
}

void CColorInfoDialog::onJobSizeModeChanged() { readJobSizeMode(true); }

// Key 73 goes to the current package's page, and only in the mask view with a valid package index.
// Key 119 toggles the opacity in either view. Other keys are ignored.
void CColorInfoDialog::onHotKey(unsigned int key) {
  if (key == 73) {
    if (currentPackage_ < packageCount_ && maskList_)
      if (CPackageDialog* page = packageDialog(currentPackage_)) page->OnHotKey(key);
  } else if (key == 119) {
    ToggleOpacity();
  }
}

// Refills the combo box in the new order and refreshes each row. Filling an emptied combo box
// selects its first entry, so the index is set last: with colorway 2 current, the box would
// otherwise show entry 0. The count read here also decides whether a colorway may be removed.
void CColorInfoDialog::onColorwaySequenceChanged() {
  colorways_->clear();
  colorwayCount_ = reads::colorwayCount(colorInfo_.Get());
  for (unsigned short c = 0; c < colorwayCount_; ++c) {
    colorways_->addItem(reads::colorwayName(colorInfo_.Get(), c));
    RefreshColorwayItem(c);
  }
  SelectColorway(reads::currentColorway(colorInfo_.Get()));
  colorways_->setCurrentIndex(currentColorway_);
}

// A display mode event sent by the design during this call would be dropped by the gate in
// InformedAction, so OnDisplayModeChanged is called directly. The mode combo box and the four
// buttons are then locked until the paste ends.
void CColorInfoDialog::onStartPaste() {
  pasting_ = true;
  VEYRA_CHECK(design_->SetDisplayMode(DisplayMode_Normal, 1), design_.Get());
  OnDisplayModeChanged();
  RefreshAllColorwayItems();
  displayModes_->setEnabled(false);
  for (fields::CPicButton* b : {quickMask_, jobSize_, flash_, multiplyButton_}) b->setEnabled(false);
}

// pasting_ is cleared before the combo box is updated, so the update already sees the paste as
// over. The buttons are enabled here, the combo box is left to UpdateDisplayModeCombo, and the
// display mode from before the paste is not restored here.
void CColorInfoDialog::onEndPaste() {
  pasting_ = false;
  UpdateDisplayModeCombo();
  for (fields::CPicButton* b : {quickMask_, jobSize_, flash_, multiplyButton_}) b->setEnabled(true);
}

// Returns true only when the design answers that a command has locked it. With no design, no
// IPatternCmds interface or a failed call the answer is false, so false does not prove that the
// design is free.
bool CColorInfoDialog::designHeldByCommand() const {
  if (!design_) return false;
  ComPtr<IPatternCmds> cmds;
  if (FAILED(design_.As(&cmds)) || !cmds) return false;
  char locked = 0;
  return SUCCEEDED(cmds->IsLockedByCmd(&locked)) && locked != 0;
}

}  // namespace veyra::colorinfo
