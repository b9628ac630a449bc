// The screen display's mouse, keys and child buttons, the hover texts and the events they
// raise. The display only reports; its host changes the design.
#include <QKeyEvent>
#include <QMouseEvent>

#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "mark_color_wnd.h"
#include "platform/memory.h"
#include "tintwell_ctl.h"

namespace veyra::controls::tintwell {

namespace {

// Both ends are included, so a limit of n_ admits the position just past the last shade; an array
// index needs n_ - 1.
int clampTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// False for an empty area, which is why invertAreas tests for emptiness separately.
bool anyUnset(const std::vector<char>& a) {
  for (char c : a)
    if (!c) return true;
  return false;
}

_EDisplayMode displayModeOf(IPattern* design) {
  _EDisplayMode mode = DisplayMode_Normal;
  VEYRA_CHECK(design->GetDisplayMode(&mode), design);
  return mode;
}

}  // namespace

// x is a widget coordinate, while the lookup wants the offset from the bar's left margin. Callers
// must test for -1 before they use the result as a shade.
int CTintwellCtl::shadeAt(int x) const {
  const auto s = shadeUnder(layout_.bar.width(), n_, x - layout_.leftMargin);
  return s ? *s : -1;
}

// Gets a tone for the shade, either from the two-level threshold or from the raster graph, and
// turns it into a diameter with the raster size. Needs a non-null design_. Without a tone or a
// diameter the text is empty, and hoverText then shows the number alone.
QString CTintwellCtl::dotText(int t) const {
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design_->GetScreenInfo(info.ReleaseAndGetAddressOf()), design_.Get());
  if (!info) return {};
  const auto s = static_cast<unsigned short>(screen_);
  double level = 0, size = 0;
  _ERasterMode mode{};
  int count = 0;
  unsigned short* graph = nullptr;
  VEYRA_CHECK(info->GetRasterLevel(s, &level), info.Get());
  VEYRA_CHECK(info->GetRasterMode(s, &mode), info.Get());
  VEYRA_CHECK(info->GetRasterSize(s, &size), info.Get());
  VEYRA_CHECK(info->GetRasterGraph(s, &count, &graph), info.Get());
  // Stays empty if the graph has no entry for the shade. Shade t reads entry t + 1, so t 0 reads
  // graph[1]. In two-level mode with level 128, t 127 gives 0 and t 128 gives 4095.
  std::optional<double> tone;
  if (mode == RasterMode_2Level)
    tone = t + 1 > level ? 4095.0 : 0.0;  // the shade against the level
  else if (graph && t + 1 >= 0 && t + 1 < count)
    tone = graph[t + 1];
  // The graph buffer is ours to release; tone already holds its own copy of the value.
  CoTaskMemFree(graph);
  const auto d = tone ? dotDiameter(*tone, size) : std::nullopt;
  if (!d) return {};
  return QStringLiteral(" / ") + QString::number(*d, 'f', 3) + QStringLiteral("mm");
}

// For t 9 the density text is "10 / " and a percentage, the dot size text "10 / " and a length in
// mm. With plainMesh_ set, a move passes false and gets just "10", while a press passes true and
// keeps the length.
QString CTintwellCtl::hoverText(int t, int displayMode, bool alsoPlainMesh) const {
  const QString number = QString::number(t + 1);
  if (displayMode == DisplayMode_Density) return number + QStringLiteral(" / %1%").arg(densityPercent(t + 1));
  if (displayMode == DisplayMode_Dotsize && (!plainMesh_ || alsoPlainMesh)) return number + dotText(t);
  return number;
}

// ---- left button

void CTintwellCtl::mousePressEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (inputBlocked()) return;
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton) leftPress(pt);
    // addDisplay_ stops the right button here; a left press still goes through, and leftRelease
    // ends early instead.
    if (e->button() == Qt::RightButton && !addDisplay_) rightPress(pt);
  });
}

// One press can pass through several of the blocks below: report the click, take the focus, start
// a shade edit, set an area entry and toggle the background structure. They share the shade found
// under the pointer, and the area block relies on the hover_ that the click block has just set.
void CTintwellCtl::leftPress(QPoint pt) {
  if (n_ <= 0 || !design_) return;
  const _EDisplayMode mode = displayModeOf(design_.Get());
  setFocus(Qt::MouseFocusReason);
  const DisplayLayout& l = layout_;
  const bool special = special_ != 0;
  if (special) {
    // Only noted here; the drag itself starts with the next move, so a plain click on a strip
    // drags nothing.
    protectStrip_ = l.dragStrip(l.protectRow).contains(pt);
    markStrip_ = l.dragStrip(l.markRow).contains(pt);
    clipStrip_ = l.dragStrip(l.clipboardRow).contains(pt);
  }
  const bool inBar = l.bar.contains(pt);
  const bool inProtect = special && l.protectRow.contains(pt), inMark = special && l.markRow.contains(pt);
  const int under = shadeAt(pt.x());
  // Turns -1 into 0, so the click block tests under, not clicked, to learn whether a shade was
  // hit.
  int clicked = clampTo(under, 0, n_);
  if ((inBar || (inProtect && protectOn_) || (inMark && markOn_)) && l.bar.left <= pt.x() && pt.x() <= l.bar.right) {
    if (n_ < 2) {
      lButtonClicked_.fire(colours_[0], screen_);
    } else if (under >= 0) {
      // The text position may equal n_, the hover shade may not: with n_ 10 and clicked 10,
      // textPos_ is 10 and hover_ 9.
      textPos_ = static_cast<short>(clicked);
      hover_ = static_cast<short>(clampTo(clicked, 0, n_ - 1));
      if ((mode == DisplayMode_Density || mode == DisplayMode_Dotsize) && special)
        text_ = QStringLiteral("%1/255").arg(textPos_ + 1);
      else if (!special)
        text_ = hoverText(textPos_, mode, true);
      else
        text_ = QString::number(textPos_ + 1);
      update();
      // Comes before the event, so after a failed paint the click is not reported.
      recordPending(__LINE__);
      lButtonClicked_.fire(colours_[std::size_t(hover_)], screen_);
    }
  }
  // focus_ is set even with enableFocus_ off; that switch only holds back the event.
  if (inBar && !special) {
    focus_ = 1;
    update();
    if (enableFocus_) focusChanged_.fire(1, screen_);
  }
  if (editModeRequested_) {
    if (n_ == 1) {
      barPress_ = special ? inBar : true;
      editShadeChanged_.fire(255, screen_, 0);
    } else if (Rect{l.bar.left, l.bar.top + l.bar.height() / 2, l.bar.right, l.bar.bottom}.contains(pt)) {
      // Only the lower half of the bar starts an edit. Pressing the fourth shade gives clicked 3,
      // stores editShade_ 3 and reports 4.
      barPress_ = false;
      editShade_ = static_cast<short>(clicked);
      editDragging_ = true;
      update();
      editShadeChanged_.fire(editShade_ + 1, screen_, shift_ ? 1 : 0);
    } else {
      // Elsewhere the press is an ordinary one: moves then raise firstMouseMove, or start a drag
      // in the special layout.
      editDragging_ = false;
      barPress_ = true;
    }
  } else {
    // In the special layout barPress_ makes the next move start a drag, so it must be a real hit
    // on the bar; in the plain layout any press counts.
    barPress_ = special ? inBar : true;
  }
  if (special && n_ > 1 && under >= 0) {
    // hover_ is a valid index, so using it as upper limit keeps the anchor inside the areas.
    anchor_ = clampTo(under, 0, hover_);
    auto setEntry = [&](std::vector<char>& area, ControlEvent<short>& ev) {
      // Pressing an entry that is already set starts the range edit but raises no event.
      const bool changed = area[std::size_t(anchor_)] != 1;
      area[std::size_t(anchor_)] = 1;
      update();
      if (changed) ev.fire(screen_);
    };
    // With protectAll_ every shade counts as protected, so there is nothing to set and no range
    // edit starts.
    if (inProtect && protectOn_ && !protectAll_) {
      dragProtect_ = true;
      setEntry(protect_, protectAreaChanged_);
    }
    if (inMark && markOn_ && !markAll_) {
      dragMark_ = true;
      setEntry(mark_, markAreaChanged_);
    }
    if (l.clipboardRow.contains(pt)) clipRowPress_ = true;
  }
  if (bgScreen_) {
    ComPtr<IImageModelContainerHeader> header;
    VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
    short package = 0;
    char loaded = 0, toggled = 0;
    if (!header) return;
    VEYRA_CHECK(header->GetPackageNrForBkgStructure(&package), header.Get());
    VEYRA_CHECK(header->GetBkgStructureLoadStatus(&loaded), header.Get());
    // The icon responds only when a structure is loaded and a package is assigned; otherwise a
    // click on it has no further effect.
    if (loaded && package > 0 && l.structureIcon.contains(pt)) {
      VEYRA_CHECK(header->GetBkgStructureToggleStatus(&toggled), header.Get());
      VEYRA_CHECK(header->SetBkgStructureToggleStatus(!toggled), header.Get());
      update();
    }
  }
}

void CTintwellCtl::mouseReleaseEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton) leftRelease(pt);
    if (e->button() == Qt::RightButton) rightRelease(pt);
  });
}

void CTintwellCtl::leftRelease(QPoint pt) {
  // The flags are copied and cleared before the first return, so a release on a blocked display
  // still ends the press.
  const bool dragging = editDragging_, pressed = barPress_;
  editDragging_ = barPress_ = false;
  if (inputBlocked() || addDisplay_) return;
  // Reports the final shade of an edit; it stays silent for a background screen or plain mesh.
  if ((dragging || pressed) && !bgScreen_ && !plainMesh_)
    editShadeChanged_.fire(single() ? 255 : editShade_ + 1, screen_, shift_ ? 1 : 0);
  protectStrip_ = markStrip_ = clipStrip_ = dragProtect_ = dragMark_ = clipRowPress_ = false;
  const Rect& c = layout_.control;
  lButtonUp_.fire(pt.y() <= c.top + c.height() / 2 ? 1 : 0, screen_);
  // The entries changed by moves are reported once, here, however many moves the range edit took.
  if (protectChangedFlag_) {
    protectChangedFlag_ = false;
    protectAreaChanged_.fire(screen_);
  }
  if (markChangedFlag_) {
    markChangedFlag_ = false;
    markAreaChanged_.fire(screen_);
  }
}

void CTintwellCtl::mouseDoubleClickEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Having no shades must end here, because colours_[0] is read below.
    if (inputBlocked() || addDisplay_ || e->button() != Qt::LeftButton || n_ == 0) return;
    const QPoint pt = e->position().toPoint();
    if (bgScreen_ && structureLoaded_) {
      // Shifts the point to the bar's corner, so that the icon can be tested as a rectangle
      // starting at 0, 0. A double click on the icon is not reported as one on a shade.
      const QPoint relative = pt - QPoint(layout_.bar.left, layout_.bar.top);
      const Rect icon = layout_.structureIcon;
      if (Rect{0, 0, icon.right - icon.left, icon.bottom - icon.top}.contains(relative)) return;
    }
    COLORREF c = colours_[0];
    if (n_ >= 2) {
      const auto g = shadeGeometry(layout_.bar.width(), n_);
      if (!g) return;
      // The offset divided by the shade width: 50 pixels in at a width of 20 gives shade 2. The
      // clamp covers points left and right of the bar.
      c = colours_[std::size_t(clampTo(static_cast<int>(float(pt.x() - layout_.bar.left) / g->d), 0, n_ - 1))];
    }
    lButtonDoubleClicked_.fire(c, screen_);
  });
}

// ---- the mouse moving and leaving

void CTintwellCtl::mouseMoveEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (inputBlocked()) return;
    // While a button is held Qt keeps sending moves from outside the widget, so the leave has to
    // be noticed here.
    if (tracking_.running() && (e->buttons() != Qt::NoButton) &&
        LeaveTracking::outside(*this, e->globalPosition().toPoint()))
      return left();
    move(e->position().toPoint(), e->modifiers());
  });
}

// Works in a fixed order: first the shade under the pointer, then an edit drag, then the text, and
// last a drag and drop or a range edit. The last steps read the textPos_ and hover_ set by the
// first.
void CTintwellCtl::move(QPoint pt, Qt::KeyboardModifiers mods) {
  if (!design_) return;
  const _EDisplayMode mode = displayModeOf(design_.Get());
  inside_ = true;
  if (keyInputOnMove_) setFocus(Qt::MouseFocusReason);
  // A repeated event at the same place would only repaint. The point -1, -1 stands for no position
  // yet and is put back by left().
  if (lastPos_ != QPoint(-1, -1) && lastPos_ == pt) return;
  lastPos_ = pt;
  // The first move only starts the tracking of the leave.
  if (!tracking_.move()) return;
  shift_ = mods & Qt::ShiftModifier;
  const DisplayLayout& l = layout_;
  const bool special = special_ != 0;
  const int under = shadeAt(pt.x());
  if (l.bar.left <= pt.x() && pt.x() < l.bar.right && under >= 0 && n_ > 0) {
    // A held bar press freezes the hover shade, so the drag offers the shade that was pressed, not
    // the one the pointer has reached since.
    if (!barPress_) {
      if (!editMode_ || special || editDragging_) {
        textPos_ = static_cast<short>(clampTo(under, 0, n_));
        hover_ = static_cast<short>(clampTo(under, 0, n_ - 1));
      } else {
        // In edit mode without a running drag the text keeps showing the edited shade, wherever
        // the pointer is.
        textPos_ = editShade_;
      }
    }
    if (editDragging_ && editMode_ && !special) {
      // Sent before editShade_ changes, so a listener that reads it back still gets the previous
      // shade.
      if (shift_) updateEditShade_.fire(textPos_, screen_);
      editShade_ = textPos_;
    }
    if (special) {
      const bool onRows =
          l.bar.contains(pt) || l.protectRow.contains(pt) || l.markRow.contains(pt) || l.clipboardRow.contains(pt);
      // The fourth of ten shades reads "4/10"; off the rows, or with fewer than two shades, the
      // text is empty.
      text_ = onRows && n_ >= 2 ? QStringLiteral("%1/%2").arg(textPos_ + 1).arg(n_) : QString();
    } else {
      text_ = hoverText(textPos_, mode, false);
    }
    update();
    recordPending(__LINE__);
  }
  // Protect and mark can be dragged only while switched on; the clipboard strip has no such
  // switch.
  if (special && ((barPress_) || (protectStrip_ && protectOn_) || (markStrip_ && markOn_) || clipStrip_)) {
    startDrag();
    // The drag takes the button release for itself, so the flags are cleared here; otherwise the
    // next move would start another drag.
    barPress_ = protectStrip_ = markStrip_ = clipStrip_ = false;
    return;
  }
  if (special) {
    // The third argument gives the direction: true for a left-button drag sets entries, false for
    // the right button clears them.
    if (dragProtect_ || rightProtect_) rangeEdit(protect_, protectAll_, dragProtect_, pt.x(), l.protectRow);
    if (dragMark_ || rightMark_) rangeEdit(mark_, markAll_, dragMark_, pt.x(), l.markRow);
  } else if (barPress_) {
    firstMouseMove_.fire(screen_);
  }
}

// A range edit from the anchor to the shade under the pointer: set (left button) or cleared.
void CTintwellCtl::rangeEdit(std::vector<char>& area, bool& all, bool set, int x, const Rect& row) {
  // The "all" result and the loops rely on one entry per shade, so an area of another size is left
  // alone.
  if (n_ < 1 || area.size() != std::size_t(n_)) return;
  const char v = set ? 1 : 0;
  // move updates this only inside the bar; further out it is still the last shade reached.
  const int current = textPos_;
  // The end is excluded and both limits are held to the area, so callers may pass any numbers.
  auto fill = [&](int from, int to) {
    for (int i = std::max(from, 0); i < std::min(to, int(n_)); ++i) area[std::size_t(i)] = v;
  };
  // A pointer that leaves the row sideways may have skipped the outermost shades; they are filled
  // up to that end.
  if (x < row.left) fill(0, anchor_);
  if (x > row.right) fill(anchor_, n_);
  // Moving from anchor 3 to shade 6 writes entries 3, 4 and 5; going on to 8 writes 6 and 7.
  fill(std::min(anchor_, current), std::max(anchor_, current));
  // The next step continues from here, so a fast pointer that jumps over shades leaves no gap.
  anchor_ = current;
  (&area == &protect_ ? protectChangedFlag_ : markChangedFlag_) = true;
  // Clearing always ends the "all" state; setting reaches it once no entry is left at 0.
  all = set ? !anyUnset(area) : false;
  update();
  recordPending(__LINE__);
}

void CTintwellCtl::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { left(); });
}

void CTintwellCtl::left() {
  tracking_.ended();
  text_.clear();
  update();
  recordPending(__LINE__);
  if (inside_) mouseLeave_.fire(screen_);
  // Lets the pointer come back at the very same point without being taken for a repeated event.
  lastPos_ = {-1, -1};
  // The range edit flags are not touched, so an edit goes on if the pointer returns with the
  // button still down.
  barPress_ = protectStrip_ = markStrip_ = clipStrip_ = clipRowPress_ = false;
  shift_ = false;
}

// ---- right button

void CTintwellCtl::rightPress(QPoint pt) {
  const DisplayLayout& l = layout_;
  if (!special_) {
    rButtonClicked_.fire(0, screen_);
    return;
  }
  rightPressed_ = true;
  rightProtect_ = l.protectRow.contains(pt) && protectOn_;
  rightMark_ = l.markRow.contains(pt) && markOn_;
  clipRowRight_ = l.clipboardRow.contains(pt);
  const int under = shadeAt(pt.x());
  if (n_ <= 1 || under < 0) return;
  // Held by hover_ as in leftPress, to keep it a valid index.
  anchor_ = clampTo(under, 0, hover_);
  auto clear = [&](std::vector<char>& area, bool& all, ControlEvent<short>& ev) {
    // Under "all" the entries may still be zeros, so they are written out before one is cleared:
    // four shades with anchor 2 become 1, 1, 0, 1.
    if (all) {
      std::fill(area.begin(), area.end(), 1);
      area[std::size_t(anchor_)] = 0;
      all = false;
    } else {
      // An entry that is already 0 needs no repaint and no event.
      if (area[std::size_t(anchor_)] == 0) return false;
      area[std::size_t(anchor_)] = 0;
    }
    update();
    ev.fire(screen_);
    return true;
  };
  if (rightProtect_ && !clear(protect_, protectAll_, protectAreaChanged_)) return;
  if (rightMark_) clear(mark_, markAll_, markAreaChanged_);
}

void CTintwellCtl::rightRelease(QPoint pt) {
  rightPressed_ = false;
  if (inputBlocked() || addDisplay_ || !special_) return;
  const DisplayLayout& l = layout_;
  // Raised even if no entry changed. After a range clear the flags below raise it once more, so a
  // listener must cope with a repeat.
  if (l.protectRow.contains(pt) && protectOn_) protectAreaChanged_.fire(screen_);
  if (l.markRow.contains(pt) && markOn_) markAreaChanged_.fire(screen_);
  rightProtect_ = rightMark_ = clipRowRight_ = false;
  update();
  recordPending(__LINE__);
  if (protectChangedFlag_) {
    protectChangedFlag_ = false;
    protectAreaChanged_.fire(screen_);
  }
  if (markChangedFlag_) {
    markChangedFlag_ = false;
    markAreaChanged_.fire(screen_);
  }
}

// ---- keys

void CTintwellCtl::keyPressEvent(QKeyEvent* e) {
  // Set only by P, M and C when they act. Shift, Delete and T still go to the base class, which
  // lets a parent widget see them.
  bool handled = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Skipping auto-repeat keeps a held P, M or C from flipping its switch over and over.
    if (inputBlocked() || addDisplay_ || e->isAutoRepeat()) return;
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    switch (e->key()) {
      case Qt::Key_Shift: shift_ = true; break;
      case Qt::Key_P:
        // Unlike M and C, this key is also refused for a virtual screen.
        if (plain && !plainMesh_ && !virtual_) keyP(shift_ || (e->modifiers() & Qt::ShiftModifier)), handled = true;
        break;
      case Qt::Key_M:
        if (plain && !plainMesh_) keyM(shift_ || (e->modifiers() & Qt::ShiftModifier)), handled = true;
        break;
      case Qt::Key_C:
        if (plain && !plainMesh_) keyC(), handled = true;
        break;
      case Qt::Key_Delete:
        // Qt marks keys of the numeric pad with KeypadModifier, so its Del key does not remove a
        // screen.
        if (!bgScreen_ && !(e->modifiers() & Qt::KeypadModifier)) shortkeyScreenRemove_.fire(screen_);
        break;
      case Qt::Key_T:
        if (!bgScreen_ && !plainMesh_) shortkeyConvertToHalftone_.fire(screen_);
        break;
      default: break;
    }
  });
  if (!handled) QWidget::keyPressEvent(e);
}

void CTintwellCtl::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Shift && !e->isAutoRepeat()) {
    shift_ = false;
    return;
  }
  QWidget::keyReleaseEvent(e);
}

// Without Shift the switch applies to all shades; with Shift protectAll_ is off and the entries of
// protect_ count. Both set the flag anew on every press, also when switching off.
void CTintwellCtl::keyP(bool shift) {
  protectOn_ = !protectOn_;
  protectAll_ = !shift;
  protectChanged_.fire(protectOn_, screen_);
  syncChildren();
  update();
  recordPending(__LINE__);
}

// Marking by key always uses the free colour, so the state moves to MarkColor_Other first.
// markColorChanged goes out only if that was a change, and always before markChanged.
void CTintwellCtl::keyM(bool shift) {
  const _EMarkColorState before = markState_;
  markState_ = MarkColor_Other;
  if (markWnd_) markWnd_->setColour(markColour_);
  if (before != MarkColor_Other) markColorChanged_.fire(long(markColour_), 0, screen_);
  markOn_ = !markOn_;
  markAll_ = !shift;
  markChanged_.fire(markOn_, screen_);
  syncChildren();
  update();
  recordPending(__LINE__);
}

void CTintwellCtl::keyC() {
  if (bgScreen_) {
    ComPtr<IImageModelContainerHeader> header;
    short package = 0;
    if (design_) VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
    if (header) VEYRA_CHECK(header->GetPackageNrForBkgStructure(&package), header.Get());
    // package stays 0 without a design or header, so a background screen with no structure keeps
    // its compression and raises no event.
    if (package < 1) return;
  }
  compress_ = !compress_;
  update();
  // After a failed paint the change is told as that failure, and no event goes out.
  recordPending(__LINE__);
  compressionChanged_.fire(compress_, screen_);
}

// ---- the child buttons

void CTintwellCtl::protectBox() {
  // Unlike keyP this leaves protectAll_ as it was, so switching on again brings back the earlier
  // choice of shades.
  protectOn_ = !protectOn_;
  syncChildren();
  update();
  recordPending(__LINE__);
  protectChanged_.fire(protectOn_, screen_);
}

void CTintwellCtl::markBox() {
  markOn_ = !markOn_;
  syncChildren();
  update();
  recordPending(__LINE__);
  markChanged_.fire(markOn_, screen_);
}

// Each switch is cleared before its event, so a listener that reads back sees it off. The entries
// stay for the next time, and an area that is already off raises nothing.
void CTintwellCtl::switchOff() {
  if (protectOn_) {
    protectOn_ = false;
    protectChanged_.fire(0, screen_);
  }
  if (markOn_) {
    markOn_ = false;
    markChanged_.fire(0, screen_);
  }
  syncChildren();
}

void CTintwellCtl::invertAreas() {
  auto invert = [&](std::vector<char>& area, bool& all, ControlEvent<short>& ev) {
    // Any nonzero entry counts as set: 1, 0, 0 becomes 0, 1, 1.
    for (char& c : area) c = c == 0 ? 1 : 0;
    // Worked out afresh, since inverting an area with no set entry fills it completely; an empty
    // area never counts as full.
    all = !area.empty() && !anyUnset(area);
    update();
    recordPending(__LINE__);
    ev.fire(screen_);
  };
  // Only areas that are switched on are inverted, each with its own event.
  if (protectOn_) invert(protect_, protectAll_, protectAreaChanged_);
  if (markOn_) invert(mark_, markAll_, markAreaChanged_);
}

}  // namespace veyra::controls::tintwell
