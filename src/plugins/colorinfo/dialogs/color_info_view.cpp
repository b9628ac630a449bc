// The view controls: engraving or colorway view, display mode, blend opacity, eye dropper, the
// picture buttons, brushes, and the colorway combo box. None records a job: they set the design's
// view state, and the window follows the events that come back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <utility>

#include "add_dialog.h"
#include "color_info_dialog.h"
#include "color_info_rows_p.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/text_manager.h"
#include "framework/observer_events.h"
#include "funclib/design_utils/model_queries_design.h"
#include "package_dialog.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/dialogs/drag_drop_tab_ctrl.h"
#include "ui/fields/pic_button.h"
#include "ui/widgets/veyra_combo_box.h"

namespace veyra::colorinfo {

namespace {
constexpr int kTwoPackagesInfo = 19;
// The blend opacity of no blend (box 202 off).
constexpr unsigned short kNoBlendOpacity = 0xFFFF;
}  // namespace

void CColorInfoDialog::EnableControls(bool enable) {
  // Set first because UpdateOpacitySlider, called further down, reads it to decide whether the
  // slider may work.
  controlsEnabled_ = enable;
  // Dialog mode 1 keeps most buttons off even when the window is enabled. The list mode flag, the
  // tabs and the one-brush availability go by enable instead.
  const bool active = enable && dialogMode_ != 1;
  addButtonActive_ = active;
  setPicture(add_, active ? 11123 : 11132);
  if (active) {
    UpdateQuickMaskButton();
  } else {
    setPicture(quickMask_, 231);
    quickMaskActive_ = false;
  }
  setPicture(jobSize_, active && jobSizeActive_ ? 11141 : 11140);
  if (!active) jobSize_->setEnabled(false);
  flash_->setEnabled(active);
  multiplyButton_->setEnabled(active);
  listModeActive_ = enable;
  oneBrushAvailable_ =
      enable && (colorInfoMode_ & (ColorInfoMode_Edit | ColorInfoMode_Plugin | ColorInfoMode_PluginNoPicture));
  setPicture(oneBrush_, enable ? 11134 : 11137);
  if (dialogMode_ == 1) {
    opacityCheck_->setEnabled(false);
    displayModes_->setEnabled(false);
    for (fields::CPicButton* b : {quickMask_, jobSize_, flash_, multiplyButton_}) b->setEnabled(false);
    slider_->SetEnableControl(false);
  } else {
    UpdateOpacitySlider();
    // While pasting, the display mode box keeps the state it has, whichever way the window is
    // switched.
    if (!pasting_) {
      if (enable)
        UpdateDisplayModeCombo();
      else
        displayModes_->setEnabled(false);
    }
    for (fields::CPicButton* b : {quickMask_, jobSize_, flash_, multiplyButton_}) b->setEnabled(enable);
    // The argument runs the other way round: 0 for an enabled window, 1 for a disabled one.
    list_->LockControl(enable ? 0 : 1);
  }
  if (addDialog_ && addDialog_->isVisible()) {
    addDialog_->SetBlotchAllowed(blotchAllowed());
    addDialog_->EnableControls(enable);
  }
  tabs_->EnableAllTabs(enable);
  // Comes last, so that the mode is applied over the button states set above.
  if (enable) SetColorInfoMode(colorInfoMode_);
}

// Switches between the engraving view (true) and the colorway view, and tells the design's
// observers, the add dialog, the pages and the command. The rows of the item list are not
// exchanged here; OnListModeButton does that around this call.
void CColorInfoDialog::SetListMode(bool masks) {
  if (masks) {
    setPicture(listMode_, 225);
    // Only mode 0 keeps the tool buttons. The other modes hide them in both views, and mode 1
    // loses the view switch and the multiply button as well.
    if (dialogMode_ == 0) {
      flash_->hide();
      quickMask_->show();
      jobSize_->show();
      button6056_->show();
      button6058_->show();
      eyeDropper_->show();
      oneBrush_->show();
      setPicture(button6056_, 11125);
      button6056Active_ = true;
    } else {
      if (dialogMode_ == 1) {
        listMode_->hide();
        multiplyButton_->hide();
      }
      for (QWidget* w : std::initializer_list<QWidget*>{add_, button6056_, button6058_, button6061_, eyeDropper_,
                                                        oneBrush_, quickMask_, jobSize_, flash_})
        w->hide();
    }
  } else {
    button6058_->hide();
    button6061_->hide();
    eyeDropper_->hide();
    setPicture(listMode_, 223);
    if (dialogMode_ == 0) {
      flash_->hide();
      quickMask_->show();
      jobSize_->show();
      button6056_->show();
      oneBrush_->show();
      setPicture(button6056_, 220);
      button6056Active_ = true;
    } else {
      for (QWidget* w : std::initializer_list<QWidget*>{add_, button6056_, oneBrush_, quickMask_, jobSize_, flash_})
        w->hide();
      if (dialogMode_ == 1) {
        listMode_->hide();
        multiplyButton_->hide();
      }
    }
  }
  // Stored before the observers are told, so that a handler asking the window during the event
  // already finds the new view.
  maskList_ = masks;
  updateListPane();
  if (design_) {
    ComPtr<IObserving> observing;
    VEYRA_CHECK(design_.As(&observing), design_.Get());
    unsigned char flag = masks ? 1 : 0;
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_EngravingModeChanged, &flag, 1), observing.Get());
  }
  if (addDialog_) {
    addDialog_->SetEngravingMode(masks);
    if (addDialog_->isVisible()) {
      addDialog_->SetBlotchAllowed(blotchAllowed());
      addDialog_->hide();
      addDialog_->show();
    }
  }
  for (CPackageDialog* page : pages_)
    if (page) page->SetViewMode(masks);
  // The command counts the other way from the event above: 0 for the engraving view, 1 for the
  // colorway view.
  command_.SetStateValue(masks ? 0 : 1);
}

// The argument names the view whose rows are in the list now, not the coming one. With 3 masks and
// 5 colorways, passing false for a list of masks would ask for five deletions from three rows.
void CColorInfoDialog::ClearItemList(bool masks) {
  const unsigned short n = masks ? maskCount_ : colorwayCount_;
  // Position 0 is deleted each time because the remaining rows move up.
  for (unsigned short i = 0; i < n; ++i) list_->DeleteItem(0);
}

void CColorInfoDialog::OnListModeButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The press is undone at once: the picture set in SetListMode shows the view, not the pressed
    // state.
    listMode_->setChecked(false);
    if (!listModeActive_) return;
    // With two or more packages the view can't be switched in either direction; the user gets a
    // message instead.
    if (packageCount_ >= 2) {
      ComPtr<ITextManager> texts;
      DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
      if (texts) texts->SetInfoDialog(kTwoPackagesInfo);
      return;
    }
    // Kept because SetListMode overwrites maskList_, while ClearItemList still needs the view the
    // old rows belong to.
    const bool before = maskList_;
    SetListMode(!before);
    ClearItemList(before);
    FillItemList(maskList_);
    if (!maskList_) RefreshColorwayItem(currentColorway_);
  });
}

void CColorInfoDialog::OnDisplayModeSelected(int index) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!design_) return;
    // Read before anything changes, so that entries 5 and 6 can put the box back on the old mode
    // when the simulation printer check fails. The design's mode has not been touched at that
    // point.
    _EDisplayMode previous{};
    VEYRA_CHECK(design_->GetDisplayMode(&previous), design_.Get());
    const auto overlay = [&](_EDisplayMode mode) {
      // View updates are held back while blend and mode change, so the state between the two is
      // not drawn.
      VEYRA_CHECK(design_->EnableUpdateView(0), design_.Get());
      // An overlay needs a blend. If the box is off it is switched on, and OnOpacityCheck then
      // sends the slider's value to the design; if it is on, the blend stays as it is.
      if (!opacityCheck_->isChecked()) {
        opacityCheck_->setChecked(true);
        OnOpacityCheck();
      }
      VEYRA_CHECK(design_->SetDisplayMode(mode, 1), design_.Get());
      VEYRA_CHECK(design_->EnableUpdateView(1), design_.Get());
    };
    switch (index) {
      case 1: overlay(DisplayMode_Overlay); break;
      // For these entries the position in the box is itself the value of the display mode.
      case 2:
      case 3:
      case 4: VEYRA_CHECK(design_->SetDisplayMode(_EDisplayMode(index), 1), design_.Get()); break;
      case 5:
        if (CheckSimulationPrinter())
          VEYRA_CHECK(design_->SetDisplayMode(DisplayMode_NormalSimulation, 1), design_.Get());
        else
          ApplyDisplayMode(previous);
        break;
      case 6:
        if (CheckSimulationPrinter())
          overlay(DisplayMode_OverlaySimulation);
        else
          ApplyDisplayMode(previous);
        break;
      // Entry 0 lands here, and so does -1 for a box without a selection.
      default: VEYRA_CHECK(design_->SetDisplayMode(DisplayMode_Normal, 1), design_.Get()); break;
    }
  });
}

void CColorInfoDialog::OnOpacityCheck() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!design_) return;
    _EDisplayMode mode{};
    VEYRA_CHECK(design_->GetDisplayMode(&mode), design_.Get());
    // In overlay mode the slider counts even when the box is off, because ApplyDisplayMode hides
    // the box there and the user could not switch it on.
    if (opacityCheck_->isChecked() || mode == DisplayMode_Overlay) {
      slider_->SetEnableControl(true);
      int v = 0;
      slider_->get_Value(&v);
      VEYRA_CHECK(design_->SetBlendOpacity(static_cast<unsigned short>(v), 1), design_.Get());
    } else {
      slider_->SetEnableControl(false);
      // UpdateOpacityFromDesign recognises this value when it reads the design back, and shows the
      // box as off.
      VEYRA_CHECK(design_->SetBlendOpacity(kNoBlendOpacity, 1), design_.Get());
    }
  });
}

void CColorInfoDialog::OnOpacitySliderChanged(int value) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (design_) VEYRA_CHECK(design_->SetBlendOpacity(static_cast<unsigned short>(value & 0xFFFF), 1), design_.Get());
  });
}

void CColorInfoDialog::ToggleOpacity() {
  // Flipping makes sense only between two things: it takes at least two screens in package 0 and a
  // picture in the current package.
  if (!controlsEnabled_ || GetScreenCount(0) < 2 || packageCount_ == 0) return;
  CPackageDialog* page = packageDialog(currentPackage_);
  if (!page || !page->GetPictureFlag()) return;
  int v = 0;
  slider_->get_Value(&v);
  // Jumps to the far end of the scale: 7 goes to 0, the picture only, while 5 and below go to 10,
  // the screens only.
  v = v > 5 ? 0 : 10;
  slider_->put_Value(v);
  // The design is told directly, without relying on the slider to report a value set by code.
  OnOpacitySliderChanged(v);
}

void CColorInfoDialog::OnEyeDropperButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!eyeDropperActive_) {
      // The button has already toggled itself when the handler runs, so a press that is not
      // allowed is taken back.
      eyeDropper_->setChecked(false);
      return;
    }
    if (!(colorInfoMode_ & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge)) || !design_) return;
    eyeDropperOn_ = eyeDropper_->isChecked();
    VEYRA_CHECK(design_->SwitchEyeDropper(eyeDropperOn_ ? EyeDropperMode_ColorInfo : EyeDropperMode_None),
                design_.Get());
  });
}

void CColorInfoDialog::OnQuickMaskButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!quickMaskActive_ || !design_) {
      quickMask_->SetCheck(false);
      return;
    }
    _EQuickMaskDisplayMode mode{};
    VEYRA_CHECK(design_->GetQuickMaskDisplayMode(&mode), design_.Get());
    // The area shows as the transparent bitmap; any area mode switches back to the contour.
    const _EQuickMaskDisplayMode next =
        mode == QuickMaskDisplayMode_Contour ? QuickMaskDisplayMode_Transparent : QuickMaskDisplayMode_Contour;
    VEYRA_CHECK(design_->SetQuickMaskDisplayMode(next, 1), design_.Get());
    setPicture(quickMask_, next == QuickMaskDisplayMode_Contour ? 230 : 11144);
  });
}

void CColorInfoDialog::OnJobSizeButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!jobSizeActive_ || !design_) {
      jobSize_->SetCheck(false);
      return;
    }
    ComPtr<IObserving> observing;
    VEYRA_CHECK(design_.As(&observing), design_.Get());
    // The window stores nothing about this mode: the button's state goes to the design's observers
    // as a single byte.
    unsigned char checked = jobSize_->GetCheck() ? 1 : 0;
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_JobSizeDisplayModeChanged, &checked, 1), observing.Get());
  });
}

void CColorInfoDialog::OnFlashButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!design_) return;
    ComPtr<IObserving> observing;
    VEYRA_CHECK(design_.As(&observing), design_.Get());
    unsigned char checked = flash_->GetCheck() ? 1 : 0;
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_FlashDisplayModeChanged, &checked, 1), observing.Get());
  });
}

void CColorInfoDialog::OnColorwaySelected(int index) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // -1 comes from an empty box. An index equal to the current colorway is dropped, so a
    // selection that merely follows currentColorway_, as in SelectColorway, is not sent back to
    // the colour information.
    if (index < 0 || index == currentColorway_ || !colorInfo_) return;
    VEYRA_CHECK(colorInfo_->SetCurrentColorway(static_cast<unsigned short>(index), 1), colorInfo_.Get());
  });
}

// The one-brush bit is cleared when the option goes off (flipping it could set it).
void CColorInfoDialog::OnOneBrushButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!oneBrushAvailable_) {
      oneBrush_->setChecked(false);
      return;
    }
    // The page prepares while the old mode is still in force, before the bit changes below.
    if (CPackageDialog* page = packageDialog(currentPackage_)) page->PrepareOneBrushChange();
    if (colorInfoMode_ & (ColorInfoMode_Edit | ColorInfoMode_Plugin | ColorInfoMode_PluginNoPicture)) {
      oneBrushOn_ = !oneBrushOn_;
      const unsigned int mode = oneBrushOn_ ? colorInfoMode_ | ColorInfoMode_OnlyOneBrushAktiv
                                            : colorInfoMode_ & ~unsigned(ColorInfoMode_OnlyOneBrushAktiv);
      if (colorInfo_) VEYRA_CHECK(colorInfo_->SetColorInfoMode(mode), colorInfo_.Get());
    }
    // Follows the stored state rather than the button's own toggle, so the press is undone when no
    // mode bit above allowed the change.
    oneBrush_->setChecked(oneBrushOn_);
  });
}

void CColorInfoDialog::OnBrushGroup(bool strokeButton) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QToolButton* pressed = strokeButton ? stroke_ : fill_;
    QToolButton* other = strokeButton ? fill_ : stroke_;
    const bool pressedOn = pressed->isChecked();
    pressed->setChecked(pressedOn);
    // Exactly one of the two is on afterwards: pressing the one that is already on switches over
    // to the other.
    other->setChecked(!pressedOn);
    // Stroke results when the stroke button went on or the fill button went off. For example, the
    // fill button going off compares false with false, which gives stroke; the stroke button going
    // off compares true with false, which gives fill.
    brushGroup_ = (strokeButton == pressedOn) ? BrushGroupMode_Stroke : BrushGroupMode_Fill;
    if (design_) VEYRA_CHECK(design_->SetBrushGroupMode(_EBrushGroupMode(brushGroup_)), design_.Get());
  });
}

void CColorInfoDialog::OnMultiplyButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    multiply_ = multiplyButton_->GetCheck();
    if (!design_) return;
    // Set before the observers are told, so that one rereading the design on the event finds the
    // new setting.
    VEYRA_CHECK(design_->SetMultiplyVectorObjs(multiply_ ? 1 : 0), design_.Get());
    ComPtr<IObserving> observing;
    VEYRA_CHECK(design_.As(&observing), design_.Get());
    unsigned char flag = multiply_ ? 1 : 0;
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_VectorMultiplyDisplayModeChanged, &flag, 1), observing.Get());
  });
}

// Brings the window in line with a mode without setting that mode in the design. It serves both a
// mode the design reports and the way back from a refused simulation entry.
void CColorInfoDialog::ApplyDisplayMode(int mode) {
  // The entries of the box are the modes 0 to 6; for another value the box and the opacity check
  // stay as they are.
  if (mode >= 0 && mode <= 6) {
    displayModes_->setCurrentIndex(mode);
    // Hidden in the two overlay modes, 1 and 6, which work with a blend in any case.
    opacityCheck_->setVisible(mode != 1 && mode != 6);
  }
  for (CPackageDialog* page : pages_)
    if (page) page->ApplyDisplayMode();
  UpdateOpacitySlider();
  UpdateDisplayModeCombo();
  const bool on = dialogMode_ != 1;
  if (!on) displayModes_->setEnabled(false);
  for (fields::CPicButton* b : {quickMask_, jobSize_, flash_}) b->setEnabled(on);
  multiplyButton_->setEnabled(on);
}

void CColorInfoDialog::OnColorwayAdded() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The new colorway is the last one: when three become four, n is 4 and the new entry and row
    // get number 3.
    const unsigned short n = reads::colorwayCount(colorInfo_.Get());
    // With no colorways, n - 1 would wrap to 65535 when used as a colorway number.
    if (n == 0) return;
    colorways_->addItem(reads::colorwayName(colorInfo_.Get(), n - 1));
    colorways_->setCurrentIndex(n - 1);
    colorwayCount_ = n;
    currentColorway_ = reads::currentColorway(colorInfo_.Get());
    // In the engraving view the list holds masks, so no row is added; FillItemList makes the
    // colorway rows when the view is switched.
    if (!maskList_)
      if (ComPtr<IScrollContainerItem> row = rows::makeColorwayRow(this, design_.Get(), n - 1)) {
        list_->AddItem(row.Get(), 1);
        row->SetDropable(1, 0);
      }
    handlingEvent_ = false;  // the colorway event of the next call is handled
    currentColorway_ = n - 1;
    VEYRA_CHECK(colorInfo_->SetCurrentColorway(n - 1, 1), colorInfo_.Get());
    RefreshAddDialog();
    RefreshColorwayPropertyDialog(currentColorway_);
  });
}

void CColorInfoDialog::OnColorwayRemoved(unsigned short colorway) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (colorway < colorways_->count()) colorways_->removeItem(colorway);
    // Read again before the rows are renumbered, since renumberColorwayRows needs the count after
    // the removal.
    colorwayCount_ = reads::colorwayCount(colorInfo_.Get());
    currentColorway_ = reads::currentColorway(colorInfo_.Get());
    colorways_->setCurrentIndex(currentColorway_);
    if (!maskList_) {
      // The row has to go first: only then do the later rows stand at the positions whose numbers
      // they are given.
      list_->DeleteItem(colorway);
      rows::renumberColorwayRows(list_, colorway, colorwayCount_);
    }
    SelectColorway(currentColorway_);
  });
}

void CColorInfoDialog::SelectColorway(unsigned short colorway) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The current colorway comes from the colour information, not from the argument, which serves
    // only the property dialog below.
    currentColorway_ = reads::currentColorway(colorInfo_.Get());
    // In the engraving view only the number is kept up to date; the box, the row marks and the
    // dialogs are left alone.
    if (maskList_) return;
    colorways_->setCurrentIndex(currentColorway_);
    rows::markCurrentColorway(list_, currentColorway_);
    RefreshColorwayPropertyDialog(colorway);
    RefreshAddDialog();
  });
}

void CColorInfoDialog::OnColorwayNameChanged(unsigned short colorway) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // A colorway that has no entry in the box is skipped, along with its row and the dialogs.
    if (colorway >= colorways_->count()) return;
    colorways_->setItemText(colorway, reads::colorwayName(colorInfo_.Get(), colorway));
    colorways_->setCurrentIndex(colorway);
    RefreshColorwayItem(colorway);
    RefreshAddDialog();
    RefreshColorwayPropertyDialog(colorway);
  });
}

void CColorInfoDialog::UpdateQuickMaskButton() {
  const bool available = design_ && IsQuickMaskAvailable(design_.Get());
  // Goes by availability alone, so the button can react to a press while the quick mask is not
  // active and the button shows unchecked.
  quickMaskActive_ = available;
  if (available && IsQuickMaskActive(design_.Get())) {
    _EQuickMaskDisplayMode mode{};
    VEYRA_CHECK(design_->GetQuickMaskDisplayMode(&mode), design_.Get());
    // Mode 0 gets the picture that OnQuickMaskButton uses for the contour, and any other mode the
    // one for the area.
    setPicture(quickMask_, mode == 0 ? 230 : 11144);
    quickMask_->SetCheck(mode != 0);
  } else {
    setPicture(quickMask_, 231);
    quickMask_->SetCheck(false);
  }
}

// A design whose package 0 holds one screen and a picture shows the picture only (0), one with
// two or more screens and no picture the screens only (10).
void CColorInfoDialog::UpdateOpacitySlider() {
  if (!controlsEnabled_ || !design_) {
    slider_->SetEnableControl(false);
    opacityCheck_->setEnabled(false);
    return;
  }
  // Screens are counted in package 0 only, whereas a picture on the page of any package counts.
  const unsigned short n = GetScreenCount(0);
  bool picture = false;
  for (CPackageDialog* page : pages_)
    if (page && page->GetPictureFlag()) picture = true;
  // Nothing to blend: a picture with one screen is held at 0, three screens without a picture at
  // 10. A picture with two screens goes on below, and so does a design with neither a picture nor
  // more than one screen.
  if ((!picture && n > 1) || (picture && n < 2)) {
    VEYRA_CHECK(design_->SetBlendOpacity(picture ? 0 : 10, 1), design_.Get());
    // Remembers that the 0 was set here and not chosen by the user; the step further down depends
    // on that difference.
    pictureOnlyHeld_ = picture;
    UpdateOpacityFromDesign();
    slider_->SetEnableControl(false);
    // The box shows the blend as on but can't be changed while the value is held.
    opacityCheck_->setChecked(true);
    opacityCheck_->setEnabled(false);
    return;
  }
  // The first separation beside the picture shows, as an opening of the design shows its
  // separations: held at the pictures alone, a new design's view stayed white under every
  // change of its screens until it was opened again.
  unsigned short shown = 0;
  VEYRA_CHECK(design_->GetBlendOpacity(&shown), design_.Get());
  // The exchange stands first in the condition, so the flag is cleared even when the opacity is no
  // longer 0. The raise to 10 thus happens at most once after a hold, and a 0 the user sets later
  // is kept.
  if (std::exchange(pictureOnlyHeld_, false) && shown == 0) {
    VEYRA_CHECK(design_->SetBlendOpacity(10, 1), design_.Get());
    UpdateOpacityFromDesign();
  }
  opacityCheck_->setEnabled(true);
  // Once the hold is over, the box again decides whether the slider works.
  slider_->SetEnableControl(opacityCheck_->isChecked());
}

// A design shown without blend (0xFFFF, as box 202 off sets it, or as a design whose picture
// holds vector objects opens) shows box 202 off and the slider where it was, disabled.
void CColorInfoDialog::UpdateOpacityFromDesign() {
  if (!design_) return;
  unsigned short v = 0;
  VEYRA_CHECK(design_->GetBlendOpacity(&v), design_.Get());
  // This value is no slider position, so it must not reach put_Value.
  if (v == kNoBlendOpacity) {
    opacityCheck_->setChecked(false);
    slider_->SetEnableControl(false);
    return;
  }
  // A real opacity moves the slider only; the box keeps its state, and callers that need it on set
  // it themselves.
  slider_->put_Value(v);
}

void CColorInfoDialog::UpdateDisplayModeCombo() {
  // One screen leaves no choice of display mode, so more than one is needed in package 0. During a
  // paste the box is off too.
  displayModes_->setEnabled(design_ && dialogMode_ != 1 && !pasting_ && GetScreenCount(0) > 1);
}

void CColorInfoDialog::OnDisplayModeChanged() {
  // The design is the source: a mode set in OnDisplayModeSelected reaches the pages and the
  // controls by being read back here. A design must be present when this is called.
  _EDisplayMode mode{};
  VEYRA_CHECK(design_->GetDisplayMode(&mode), design_.Get());
  ApplyDisplayMode(int(mode));
}

}  // namespace veyra::colorinfo
