// The page window's interaction: clicks that select (Ctrl extends), the tracker's moves and
// resizes, placing a new object by a rubber band, the menus of the page and of an object, and
// the commands behind them with the arrangement tools.
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>

#include "framework/handler_catch.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "from_file_dialog.h"
#include "preview_window.h"
#include "print_texmap_obj.h"
#include "print_text_obj.h"
#include "print_varitint_obj.h"
#include "qualmont_texts.h"

namespace veyra::print::colouring_preview {

// The edges are printer dots at the resolution held in g_, so the object is given that resolution
// along with them.
void CPreview::setPageRect(CPrintObject* o, const QRect& dots) const {
  CPageRect& r = o->GetPageRect();
  r.SetResX(g_.resX);
  r.SetResY(g_.resY);
  r.SetLeftPx(dots.left());
  r.SetTopPx(dots.top());
  r.SetRightPx(dots.right());
  r.SetBottomPx(dots.bottom());
}

// One press can both select an object and start dragging it. In insert mode it starts the rubber
// band for a new object instead, and mouseReleaseEvent finishes either kind of tracking.
void CPreview::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || (owner_ && owner_->IsPrinting())) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const QPoint p = e->position().toPoint();
    if (!ctrl) selection_.clear();
    setFocus();
    int hit = tracker_.HitTest(p);
    bool taken = false;
    // A hit in the middle of the current object is searched as well, because another object may
    // lie on top of it. A hit on one of its handles goes straight to the resize.
    if (hit == CVeyraRectTracker::HitNothing || (hit == CVeyraRectTracker::HitMiddle && !insertMode_)) {
      // Objects are drawn from index 0 upwards, so the search runs backwards and the topmost one
      // under the pointer wins.
      for (int i = count() - 1; i >= 0; --i) {
        const QRect r = ClientRect(*at(i));
        if (!QRect(r.topLeft(), r.size() - QSize(1, 1)).contains(p)) continue;
        if (i == CurrentIndex()) {
          // Without Ctrl the selection was emptied above, so the current object has to be put
          // back. With Ctrl it was left alone.
          if (!ctrl) selection_.push_back(i);
        } else {
          // Not exclusive: a plain click has already emptied the selection, and a Ctrl click must
          // keep what is in it.
          SelectPrintObject(i, false);
          taken = true;
        }
        break;
      }
    }
    if (insertMode_) {
      // Insert mode is left at the press, so one fetch gives one placement, even if the band is
      // cancelled later.
      insertMode_ = false;
      DeselectAll();
      // The band is free in its proportions; this also drops a ratio left by an earlier drag of a
      // colouring.
      tracker_.SetKeepAspect(false, 0);
      tracker_.BeginRubberBand(p);
      grabMouse();
      return;
    }
    if (!taken && hit == CVeyraRectTracker::HitNothing) {
      DeselectAll();
      return;
    }
    // SelectPrintObject has moved the tracker to the newly taken object, so the earlier hit code
    // no longer applies. The new one lets this same press drag the object.
    if (taken) hit = tracker_.HitTest(p);
    CPrintObject* o = current();
    if (!o || hit == CVeyraRectTracker::HitNothing) return;
    const auto* colouring = o->GetKind() == PrintObjectKind_Varitint ? static_cast<CPrintVaritintObj*>(o) : nullptr;
    // A ratio of 0 stands for free proportions, which is what texts and texture maps get.
    const double ratio = colouring ? colouring->GetAspectRatio() : 0.0;
    tracker_.SetKeepAspect(ratio != 0, ratio);
    tracker_.Begin(hit, p);
  });
}

void CPreview::setInsertCursor() {
  int picture = 0;
  switch (fetchMode_) {
    case PrintObjectKind_Text: picture = 232; break;
    case PrintObjectKind_Varitint: picture = 233; break;
    case PrintObjectKind_TexMap: picture = 234; break;
    default: unsetCursor(); return;
  }
  // The hot spot is the point 8, 8 of the picture, so that is where the press is reported.
  setCursor(QCursor(QPixmap(QStringLiteral(":/qualmont/%1.xpm").arg(picture)), 8, 8));
}

void CPreview::mouseMoveEvent(QMouseEvent* e) {
  if (!tracker_.Tracking()) {
    const int hit = tracker_.HitTest(e->position().toPoint());
    // Indexed by the hit code, so the order has to match the tracker's handle numbers: four
    // diagonal handles, four sides, then the middle as the last entry.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                             Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor};
    if (insertMode_)
      setInsertCursor();
    else if (hit >= 0 && hit <= CVeyraRectTracker::HitMiddle)
      setCursor(shapes[hit]);
    else
      unsetCursor();
    return;
  }
  // While tracking, only the tracker's rectangle follows the mouse; the object keeps its page
  // rectangle until the button is released.
  tracker_.Move(e->position().toPoint());
  InvalidatePage();
}

void CPreview::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !tracker_.Tracking()) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    releaseMouse();
    // The kind of tracking and its rectangle are read before End closes the tracking. End then
    // tells whether anything changed, and an unchanged drag or band alters no object.
    const bool band = tracker_.RubberBand();
    const QRect r = tracker_.Tracked();
    const bool changed = tracker_.End();
    if (band) {
      if (changed) placeObject(r);
      InvalidatePage();
      return;
    }
    if (changed) moveCurrent(r, tracker_.Handle() == CVeyraRectTracker::HitMiddle);
  });
}

void CPreview::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Escape asks a running render to stop whether or not a drag is under way. Only a cancelled
    // drag consumes the key; otherwise it goes on to the base class.
    progress_.RequestStop();
    if (tracker_.Tracking()) {
      releaseMouse();
      tracker_.Cancel();
      InvalidatePage();
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

void CPreview::focusOutEvent(QFocusEvent* e) {
  // A lost grab ends a tracking without a change.
  if (tracker_.Tracking()) {
    // Once cancelled, the later button release finds no tracking and returns, so neither
    // moveCurrent nor placeObject runs.
    tracker_.Cancel();
    InvalidatePage();
  }
  QWidget::focusOutEvent(e);
}

void CPreview::moveCurrent(const QRect& pixels, bool move) {
  CPrintObject* o = current();
  if (!o) return;
  // The old size is read before setPageRect overwrites it; it serves both to preserve the size of
  // a move and to detect a resize.
  const int w = o->GetPageRect().GetWidthPx(), h = o->GetPageRect().GetHeightPx();
  QRect dots = g_.ScreenToPage(pixels);
  // A move keeps the size in dots: the zoom's rounding would change it by one and render again.
  if (move) dots.setSize(QSize(w, h));
  setPageRect(o, dots);
  // Only a change of size in dots calls for a new render. A plain move sets no flag.
  if (o->GetPageRect().GetWidthPx() != w || o->GetPageRect().GetHeightPx() != h) {
    progress_.Show(true);
    o->SetReRender(true);
  }
  // Selecting the same object again puts the tracker on its final rectangle, which may differ from
  // the dragged one by rounding, and tells the owner about it.
  SelectPrintObject(CurrentIndex(), false);
}

// Builds an object of the kind in fetchMode_ on the rectangle of the rubber band and makes it
// current. Nothing is added when a colouring or texture map has no design to show.
void CPreview::placeObject(const QRect& pixels) {
  const QRect dots = g_.ScreenToPage(pixels);
  // The new object goes to the end of the list, so the present count is the index it will have.
  const int index = count();
  std::unique_ptr<CPrintObject> o;
  switch (fetchMode_) {
    case PrintObjectKind_Text: o = std::make_unique<CPrintTextObj>(index); break;
    case PrintObjectKind_Varitint: {
      // The design chosen for the placing, else the print job's.
      const ComPtr<IPattern> d = chosen_ ? chosen_ : design_;
      // The chosen design serves one placement. Clearing it lets a later one fall back to the
      // print job's design; the local pointer keeps it alive until then.
      chosen_ = nullptr;
      if (!d) return;
      auto colouring = std::make_unique<CPrintVaritintObj>(index, d.Get(), parentWidget());
      unsigned short opacity = 10;
      VEYRA_CHECK(d->GetBlendOpacity(&opacity), d.Get());
      // A design with a blend opacity of 0 starts with its blocks switched off; other values leave
      // the settings as constructed.
      if (opacity == 0) {
        VaritintSettings s = colouring->GetSettings();
        s.showBlocks = 0;
        colouring->SetSettings(s);
      }
      o = std::move(colouring);
      observe(d.Get(), true);
      break;
    }
    case PrintObjectKind_TexMap: {
      const ComPtr<IPattern> d = chosen_ ? chosen_ : design_;
      chosen_ = nullptr;
      if (!d) return;
      auto texMap = std::make_unique<CPrintTexMapObj>(index, d.Get());
      texMap->TakeSceneOfDesign();  // a design without a scene shows the placeholder
      o = std::move(texMap);
      observe(d.Get(), true);
      break;
    }
    default: return;
  }
  o->SetPrinter(printer_.Get());
  // Printer and page rectangle are set before the object joins the list, because selecting it maps
  // that rectangle to the window at once.
  setPageRect(o.get(), dots);
  list_->push_back(std::move(o));
  SelectPrintObject(count() - 1, false);
  const int kind = fetchMode_;
  // The notice runs later from the event queue, so it carries its own copy of the kind rather than
  // reading fetchMode_ then.
  post([kind](PreviewOwner* w) { w->ObjectPlaced(kind); });
  InvalidatePage();
}

// A right click on an object makes it current before the menu opens, since the object commands
// work on the current index. On bare page the menu offers the three kinds to place.
void CPreview::contextMenuEvent(QContextMenuEvent* e) {
  if (owner_ && owner_->IsPrinting()) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (insertMode_) {
      insertMode_ = false;  // a right click cancels a placement
      unsetCursor();
      return;
    }
    // The search runs in printer dots against the page rectangles, unlike the left click, which
    // compares window pixels.
    const QPoint dot = g_.ScreenToPage(e->pos());
    int found = -1;
    // Topmost first, as in mousePressEvent; the loop condition stops it at the first match.
    for (int i = count() - 1; i >= 0 && found < 0; --i)
      if (at(i)->GetPageRect().Contains(dot.x(), dot.y())) found = i;
    QMenu menu(this);
    const auto add = [&](const QString& text, int id) {
      QAction* a = menu.addAction(text);
      a->setData(id);
      return a;
    };
    // Greyed without the texture-mapping module, the entry says so in its tip and status text.
    const auto needsTexMapping = [&](QAction* a) {
      a->setEnabled(texMapAvailable_);
      if (texMapAvailable_) return;
      a->setToolTip(QualmontText(kTextTexMappingMissing));
      a->setStatusTip(QualmontText(kTextTexMappingMissing));
      menu.setToolTipsVisible(true);
    };
    if (found < 0) {
      add(QStringLiteral("Colouring..."), Cmd_FetchVaritint);
      add(QStringLiteral("Text"), Cmd_FetchText);
      needsTexMapping(add(QStringLiteral("Texture map..."), Cmd_FetchTexMap));
    } else {
      // Exclusive, so a group selected before is reduced to the object clicked.
      SelectPrintObject(found, true);
      add(QStringLiteral("Delete"), Cmd_Delete);
      add(QStringLiteral("Duplicate"), Cmd_Duplicate);
      add(QStringLiteral("One step forward"), Cmd_StepForward);
      add(QStringLiteral("One step back"), Cmd_StepBackward);
      if (at(found)->GetKind() == PrintObjectKind_Varitint) {
        menu.addSeparator();
        add(QualmontText(kTextChangeColouringDesign), Cmd_ChangeVaritintDesign);
      }
      if (at(found)->GetKind() == PrintObjectKind_TexMap) {
        menu.addSeparator();
        // The designs' scenes come from the texture-mapping module.
        needsTexMapping(add(QualmontText(kTextChangeTexMapDesign), Cmd_ChangeTexMapDesign));
      }
    }
    // The menu runs its own event loop and returns null when dismissed. The command starts only
    // after it has closed.
    const QAction* chosen = menu.exec(e->globalPos());
    if (chosen) runCommand(chosen->data().toInt());
  });
}

void CPreview::runCommand(int id) {
  switch (id) {
    case Cmd_FetchVaritint: OnFetchVaritint(); break;
    case Cmd_FetchText: OnFetchText(); break;
    case Cmd_FetchTexMap: OnFetchTexMap(); break;
    case Cmd_Delete: DeletePrintObject(CurrentIndex()); break;
    case Cmd_Duplicate: Duplicate(); break;
    case Cmd_StepForward: StepForward(); break;
    case Cmd_StepBackward: StepBackward(); break;
    case Cmd_ChangeVaritintDesign: ChangeVaritintDesign(); break;
    case Cmd_ChangeTexMapDesign: ChangeTexMapDesign(); break;
    default: break;
  }
}

// The dialog is created at its first use and then kept, so NewPatternOpened may be what creates
// it.
CFromFileDialog& CPreview::FromFile() {
  if (!fromFile_) fromFile_ = std::make_unique<CFromFileDialog>(this);
  return *fromFile_;
}

void CPreview::NewPatternOpened(IPattern* design) { FromFile().NewPatternOpened(design); }

// The from-file dialog in its colouring or texture-map mode; then insert mode for the kind.
void CPreview::fetchFromFile(int kind) {
  // The chooser is shared by placing and by changing designs, so a call made while it is open must
  // not open it a second time.
  if ((owner_ && owner_->IsPrinting()) || (fromFile_ && fromFile_->isVisible())) return;
  setFocus();
  CFromFileDialog& chooser = FromFile();
  chooser.SetMode(kind == PrintObjectKind_TexMap);
  if (chooser.exec() != QDialog::Accepted || !chooser.GetPattern()) return;
  // Set only after the dialog is accepted with a design; a cancelled dialog leaves the previous
  // choice and mode as they were. The next press on the page then starts the rubber band.
  chosen_ = chooser.GetPattern();
  fetchMode_ = kind;
  insertMode_ = true;
}

void CPreview::OnFetchVaritint() { fetchFromFile(PrintObjectKind_Varitint); }

void CPreview::ChangeTexMapDesign() {
  CPrintObject* o = current();
  if (!o || o->GetKind() != PrintObjectKind_TexMap || !texMapAvailable_ || (fromFile_ && fromFile_->isVisible()))
    return;
  setFocus();
  CFromFileDialog& chooser = FromFile();
  chooser.SetMode(true);
  // Choosing the design the object already shows counts as no change.
  if (chooser.exec() != QDialog::Accepted || !chooser.GetPattern() || chooser.GetPattern() == o->Pattern()) return;
  observe(chooser.GetPattern(), true);
  o->SetPattern(chooser.GetPattern());
  // The scene is taken from the object's design, so this must follow SetPattern.
  static_cast<CPrintTexMapObj*>(o)->TakeSceneOfDesign();
  InvalidatePage();
  SelectPrintObject(CurrentIndex(), false);
}

// Works as ChangeTexMapDesign does, but a colouring has no scene to take over and does not depend
// on the texture-mapping module.
void CPreview::ChangeVaritintDesign() {
  CPrintObject* o = current();
  if (!o || o->GetKind() != PrintObjectKind_Varitint || (fromFile_ && fromFile_->isVisible())) return;
  setFocus();
  CFromFileDialog& chooser = FromFile();
  chooser.SetMode(false);
  if (chooser.exec() != QDialog::Accepted || !chooser.GetPattern() || chooser.GetPattern() == o->Pattern()) return;
  observe(chooser.GetPattern(), true);
  o->SetPattern(chooser.GetPattern());
  InvalidatePage();
  SelectPrintObject(CurrentIndex(), false);
}

// A text needs no design, so it skips the dialog and goes directly to insert mode.
void CPreview::OnFetchText() {
  if (owner_ && owner_->IsPrinting()) return;
  setFocus();
  fetchMode_ = PrintObjectKind_Text;
  insertMode_ = true;
}

void CPreview::OnFetchTexMap() {
  // Without the texture-mapping module no design has a scene to place (the entries are greyed).
  if (!texMapAvailable_) return;
  fetchFromFile(PrintObjectKind_TexMap);
}

void CPreview::DeletePrintObject(int index) {
  // A call that arrives while another deletion is under way does nothing, so the list is not
  // changed from within deleteObject. ScopeExit lowers the flag even if the deletion throws.
  if (deleting_ || index < 0 || index >= count()) return;
  deleting_ = true;
  const ScopeExit done([this] { deleting_ = false; });
  deleteObject(index);
}

void CPreview::deleteObject(int index) {
  // This reference keeps the design alive past the erase below, which destroys the object.
  ComPtr<IPattern> design = at(index)->Pattern();
  // The window stops observing a design of its own only when no other object shows it; it
  // destroys none (the designs belong to their documents, the chooser or the main design).
  if (design && design != design_ && !heldByAnother(design.Get(), index)) stopObserving(design.Get());
  list_->erase(list_->begin() + index);
  // The objects behind the erased one have moved down by one, so indices held in the selection
  // would point at the wrong ones.
  DeselectAll();
  post([index](PreviewOwner* w) { w->ObjectDeleted(index); });
}

// List order is drawing order, so a swap with the previous entry puts the object beneath it. From
// index 2 it goes to 1; at 0, or with no current object, nothing happens. The selection follows
// the object.
void CPreview::StepBackward() {
  const int i = CurrentIndex();
  if (i <= 0) return;
  std::swap((*list_)[std::size_t(i)], (*list_)[std::size_t(i - 1)]);
  SelectPrintObject(i - 1, true);
}

void CPreview::StepForward() {
  const int i = CurrentIndex();
  if (i < 0 || i + 1 >= count()) return;
  std::swap((*list_)[std::size_t(i)], (*list_)[std::size_t(i + 1)]);
  SelectPrintObject(i + 1, true);
}

// Makes a new object of the same kind, copies its kind-specific state and appends it, so the copy
// is drawn on top and becomes the only one selected.
void CPreview::Duplicate() {
  if (owner_ && owner_->IsPrinting()) return;
  const CPrintObject* source = current();
  if (!source) return;
  const int index = count();
  std::unique_ptr<CPrintObject> copy;
  switch (source->GetKind()) {
    case PrintObjectKind_Text: {
      const auto& t = static_cast<const CPrintTextObj&>(*source);
      auto c = std::make_unique<CPrintTextObj>(index);
      c->SetText(t.GetText());
      c->SetFont(t.GetFont());
      c->SetTextColor(t.GetTextColor());
      c->SetAlignment(t.GetAlignment());
      c->SetAntialiased(t.GetAntialiased());
      copy = std::move(c);
      break;
    }
    case PrintObjectKind_Varitint: {
      const auto& v = static_cast<const CPrintVaritintObj&>(*source);
      auto c = std::make_unique<CPrintVaritintObj>(index, v.Pattern(), v.GetOwner());
      c->SetColorway(v.GetColorway());
      c->SetSettings(v.GetSettings());
      // The copy is marked for rendering explicitly, since only its design, colourway and settings
      // are carried over here.
      c->SetReRender(true);
      copy = std::move(c);
      break;
    }
    case PrintObjectKind_TexMap: {
      const auto& m = static_cast<const CPrintTexMapObj&>(*source);
      auto c = std::make_unique<CPrintTexMapObj>(index, m.Pattern());
      c->SetScene(m.GetScene());
      c->SetFirstEntry(m.GetFirstEntry());
      c->SetSecondEntry(m.GetSecondEntry());
      copy = std::move(c);
      break;
    }
    default: return;
  }
  const CPageRect& s = source->GetPageRect();
  CPageRect& r = copy->GetPageRect();
  r.SetResX(s.GetResX());
  r.SetResY(s.GetResY());
  // Adding 100 dots to all four edges shifts the copy right and down without changing its size. At
  // a zoom of 0.25 that is 25 pixels.
  r.SetLeftPx(s.GetLeftPx() + 100);
  r.SetTopPx(s.GetTopPx() + 100);
  r.SetRightPx(s.GetRightPx() + 100);
  r.SetBottomPx(s.GetBottomPx() + 100);
  copy->SetPrinter(printer_.Get());
  // Read before the move below, which leaves copy empty.
  const bool colouring = copy->GetKind() == PrintObjectKind_Varitint;
  list_->push_back(std::move(copy));
  SelectPrintObject(count() - 1, true);
  if (colouring) post([](PreviewOwner* w) { w->ObjectPlaced(PrintObjectKind_Varitint); });
}

// Applies the change to each selected object other than the current one, which serves as the
// reference and stays put. Without a current object nothing happens. Callers pass reRender when
// the change alters sizes.
void CPreview::arrange(const std::function<void(CPageRect&, const CPageRect&)>& change, bool reRender) {
  const CPrintObject* c = current();
  if (!c || selection_.empty()) return;
  for (const int i : selection_) {
    if (i == CurrentIndex() || i < 0 || i >= count()) continue;
    change(at(i)->GetPageRect(), c->GetPageRect());
    if (reRender) at(i)->SetReRender(true);
  }
  InvalidatePage();
}

void CPreview::AlignLeft() {
  arrange([](CPageRect& r, const CPageRect& c) { r.MoveLeftTo(c.Left); }, false);
}
void CPreview::AlignRight() {
  arrange([](CPageRect& r, const CPageRect& c) { r.MoveRightTo(c.Right); }, false);
}
void CPreview::AlignTop() {
  arrange([](CPageRect& r, const CPageRect& c) { r.MoveTopTo(c.Top); }, false);
}
void CPreview::AlignBottom() {
  arrange([](CPageRect& r, const CPageRect& c) { r.MoveBottomTo(c.Bottom); }, false);
}
void CPreview::MakeSameSize() {
  arrange(
      [](CPageRect& r, const CPageRect& c) {
        // Left and top stay; only the far edges move. The absolute value gives a positive size
        // even if the reference's edges are reversed.
        r.Right = r.Left + std::fabs(c.Right - c.Left);
        r.Bottom = r.Top + std::fabs(c.Bottom - c.Top);
      },
      true);
}

// Spaces the selected objects evenly between the first and the last along one axis. The current
// object has no special part in it.
void CPreview::distribute(bool horizontal) {
  if (owner_ && owner_->IsPrinting()) return;
  const auto lo = [&](int i) -> double& { return horizontal ? at(i)->GetPageRect().Left : at(i)->GetPageRect().Top; };
  const auto hi = [&](int i) -> double& {
    return horizontal ? at(i)->GetPageRect().Right : at(i)->GetPageRect().Bottom;
  };
  std::vector<int> sorted;
  for (const int i : selection_) {
    if (i < 0 || i >= count()) continue;
    // Insertion sort by the near edge. The local iterator hides the method at() in this loop,
    // while lo still calls the method.
    auto at = std::find_if(sorted.begin(), sorted.end(), [&](int k) { return lo(k) >= lo(i); });
    sorted.insert(at, i);
  }
  const std::size_t n = sorted.size();
  if (n < 2) return;
  double inner = 0;
  for (std::size_t k = 1; k + 1 < n; ++k) inner += hi(sorted[k]) - lo(sorted[k]);
  // Objects at 0 to 10, 12 to 32 and 50 to 60 have an inner width of 20, so the gap is (50 - 10 -
  // 20) / 2 = 10 and the middle one goes to 20 to 40. Overlapping objects can give a negative gap,
  // which spreads the overlap evenly.
  const double gap = (lo(sorted[n - 1]) - hi(sorted[0]) - inner) / double(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const int next = sorted[k + 1];
    // The width has to be read before the near edge moves. The last object ends up where it
    // started, apart from floating-point rounding.
    const double width = hi(next) - lo(next);
    lo(next) = hi(sorted[k]) + gap;
    hi(next) = lo(next) + width;
  }
  InvalidatePage();
}

void CPreview::DistributeHorizontally() { distribute(true); }
void CPreview::DistributeVertically() { distribute(false); }

}  // namespace veyra::print::colouring_preview
