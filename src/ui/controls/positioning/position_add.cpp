// Designs onto the area (a drop, the selection dialog, a duplicate) and off it again.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>

#include "design_convert.h"
#include "framework/drag_formats.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_app_class.h"
#include "funclib/design_utils/model_queries.h"
#include "funclib/design_utils/model_queries_design.h"
#include "layout_messages.h"
#include "platform/class_table.h"
#include "position_ctrl.h"
#include "services/service_registry/process_values.h"
#include "ui/dialogs/user_messages.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::controls::positioning {
namespace {

using namespace msg;

// Files whose designs are opened as they are; any other kind is converted first.
bool isDesignFile(const QString& path) {
  // Lower-cased first, so A.ZIZ counts as a design too.
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("ziz") || suffix == QLatin1String("lyc");
}

// Whoever receives the design owes its return: pass it to attach, or call releaseHiddenDesign on
// every path that does not place it.
ComPtr<IPattern> openHidden(const QString& path) {
  CVeyraAppItf* app = DllGetVeyraAppItf();
  if (!app) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No application opens %1.").arg(path));
  ComPtr<IPattern> design;
  // Read only: the layout never changes a design.
  app->OpenHiddenPatternShared(path, PatternAccess_Read, kOpenHiddenMinimalModels, design.ReleaseAndGetAddressOf());
  VEYRA_REQUIRE_IN(design.Get());
  return design;
}

// The finished text, path included, is cut to 1024 characters.
void missingFile(const QString& path) {
  dialogs::askCustom(dialogs::textOf(kTextError), formatValues(dialogs::textOf(kTextMissing), {path}).left(1024),
                     MB_ICONERROR);
}

}  // namespace

// Adds up the widths alone, so gaps and overlaps between objects do not matter. dragEnterEvent
// refuses new designs once the sum reaches the area's width: two of 800 mm fill 1600 mm.
double CZizPositionCtrl::totalWidth() const {
  double total = 0;
  for (const auto& o : objects_) total += o->xEnd() - o->xStart();
  return total;
}

void CZizPositionCtrl::dragEnterEvent(QDragEnterEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    dropAccepted_ = false;
    if (totalWidth() >= g_.width) return e->ignore();
    const bool offered = drag::hasDragFormat(e->mimeData(), e->source(), drag::kTextItem) ||
                         drag::hasDragFormat(e->mimeData(), e->source(), drag::kBitmapItem);
    if (!offered) return e->ignore();
    dropAccepted_ = true;
    e->setDropAction(Qt::CopyAction);
    e->accept();
  });
}

void CZizPositionCtrl::dragMoveEvent(QDragMoveEvent* e) {
  // Uses the decision made on entering, so the mime data is not examined again at every move.
  if (!dropAccepted_) return e->ignore();
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void CZizPositionCtrl::dragLeaveEvent(QDragLeaveEvent*) { dropAccepted_ = false; }

void CZizPositionCtrl::dropEvent(QDropEvent* e) {
  dropAccepted_ = false;
  // busy_ stays set while a design is being added, so a drop that arrives during one of its
  // dialogs is turned away.
  if (!enabled_ || busy_) return e->ignore();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QString path;
    if (const auto r = drag::readDragRecord<drag::TextItemRecord>(e->mimeData(), e->source(), drag::kTextItem)) {
      const widgets::WaitCursor wait;
      path = drag::readText(r->text);  // at most its 260 units
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    busy_ = true;
    notify(LPN_BUSY, 0);
    const char options[2] = {0, 0};
    const QPoint at = e->position().toPoint();
    // The destructor ends the busy state even when addDesign throws. In LPN_BUSY, 0 marks the
    // start and 1 the end.
    struct BusyEnd {
      CZizPositionCtrl* c;
      ~BusyEnd() {
        c->notify(LPN_BUSY, 1);
        c->busy_ = false;
      }
    } end{this};
    // X is handed over in whole millimetres, while Y stays a pixel row that addDesign converts
    // with yOf.
    if (!path.isEmpty()) addDesign(path, int(g_.xOf(at.x())), at.y(), options);
  });
}

// The checks a design passes before it is placed; a failing design is handed back.
bool CZizPositionCtrl::checkSuitable(const ComPtr<IPattern>& design) {
  // releaseHiddenDesign clears its argument and design is const, so a second pointer is needed for
  // handing it back.
  ComPtr<IPattern> held = design;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(header.Get());
  unsigned short n = 0;
  VEYRA_CHECK(header->GetNrOfScreens(0, &n), header.Get());
  if (n <= 1) {
    QApplication::beep();
    dialogs::showWarning(kWarningNoProductionScreen);
    releaseHiddenDesign(held);
    return false;
  }
  unsigned short first = 0;
  if (!GetFirstCAMOutputScreenNr(design.Get(), &first)) {
    dialogs::showWarning(kWarningNoOutputScreen);
    releaseHiddenDesign(held);
    return false;
  }
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(screens.Get());
  const _ETypeOfOutputDevice fitting = alignInRow_ ? TypeOfOutputDevice_Endless : TypeOfOutputDevice_NoneEndless;
  for (unsigned short s = 1; s < n; ++s) {
    if (IsScreenVirtual(design.Get(), 0, s)) continue;
    // Starts out as the fitting type, so a screen whose device type is left unset raises no
    // question.
    _ETypeOfOutputDevice type = fitting;
    VEYRA_CHECK(screens->GetTypeOfDevice(s, &type), screens.Get());
    if (type == fitting) continue;
    const int answer =
        dialogs::askQuestion(alignInRow_ ? kQuestionRowDevice : kQuestionFlatDevice, QString(), MB_YESNO);
    if (answer != IDYES) {
      releaseHiddenDesign(held);
      return false;
    }
    // One yes covers the whole design: the remaining screens are not asked about.
    break;
  }
  return true;
}

// Returns 0 when nothing was placed, otherwise the listener's answer to LPN_OBJECTADDED.
// addFromDialog reads -1 as a request to stop.
std::intptr_t CZizPositionCtrl::addDesign(const QString& source, int proposedX, int proposedRow,
                                          const char options[2]) {
  if (!enabled_) return 0;
  QString path = source;
  if (!isDesignFile(path)) {
    path = convertToDesign(source, options);
    if (path.isEmpty()) return 0;
  }
  // The read-only attribute is the file's mode: no write bit for anybody.
  constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  // Only a warning: adding goes on, since the design is opened for reading.
  if (QFileInfo(path).exists() && !(QFileInfo(path).permissions() & kWrite))
    dialogs::askCustom(dialogs::textOf(kTextWarning), formatValues(dialogs::textOf(kTextReadOnly), {path}).left(1024),
                       MB_ICONWARNING);
  const ComPtr<IPattern> design = openHidden(path);
  // checkSuitable has already handed the design back when it answers false.
  if (!checkSuitable(design)) return 0;
  auto o = std::make_unique<CPlacedDesign>();
  // In a row the object takes the full height between the margins. Otherwise its top lies at the
  // proposed row and its bottom at 0, and an X in the right margin falls back to 0: with width
  // 1600 and margin 20, 1590 becomes 0.
  if (alignInRow_) {
    o->setXStart(g_.left);
    o->setYEnd(g_.height - g_.top);
    o->setYStart(g_.bottom);
  } else {
    o->setXStart(proposedX >= g_.width - g_.right ? 0 : proposedX);
    o->setYEnd(g_.yOf(proposedRow));
    o->setYStart(0);
  }
  // With no width yet, attach builds a 1 x 1 white thumbnail and renders nothing.
  o->setXEnd(o->xStart());
  unsigned short first = 1;
  GetFirstCAMOutputScreenNr(design.Get(), &first);
  o->screen = first;
  // From here the object holds the design, and its destructor hands it back if a later step
  // throws.
  o->attach(design, scale());
  o->thumbnailZoom = g_.zoom;
  objects_.push_back(std::move(o));
  // Gives the listener a valid selection during the notification; put_CurSel then moves it to the
  // new object.
  if (curSel_ == -1) curSel_ = 0;
  const int index = int(objects_.size()) - 1;
  const std::intptr_t answer = notify(LPN_OBJECTADDED, std::uintptr_t(index));
  put_CurSel(short(index));
  fetchMode_ = false;
  repaintNow();
  return answer;
}

void CZizPositionCtrl::addFromDialog() {
  ComPtr<ISelectionDlg> dialog;
  VEYRA_CHECK(createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(dialog.Get());
  VEYRA_CHECK(dialog->SetRequirements(0, 2, 0), dialog.Get());
  long chosen = 0;
  QString names;
  unsigned int count = 0;
  _structImportParameters parameters;
  VEYRA_CHECK(dialog->ShowCAMFileSB(&chosen, &names, &count, &parameters), dialog.Get());
  if (!chosen) return;
  const widgets::WaitCursor wait;
  busy_ = true;
  notify(LPN_BUSY, 0);
  // Declared after busy_ is set, so every way out, including an exception, ends the busy state and
  // returns the focus.
  struct BusyEnd {
    CZizPositionCtrl* c;
    ~BusyEnd() {
      c->busy_ = false;
      c->notify(LPN_BUSY, 1);
      c->setFocus();
    }
  } end{this};
  QStringList paths;
  // The dialog returns its files as one string separated by |. A missing file is reported and left
  // out, and the others are still added.
  for (const QString& p : names.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    if (QFileInfo(p).isFile())
      paths << p;
    else
      missingFile(p);
  }
  const char options[2] = {parameters.boRotate, parameters.boInvert};
  for (qsizetype i = 0; i < paths.size(); ++i) {
    int x = 0, row = 0;
    if (!alignInRow_ && !objects_.empty()) {
      x = int(objects_.back()->xEnd());
      row = int(objects_.back()->yStart());
    }
    // After the last path there is nothing left to stop, so a -1 there gives no warning.
    if (addDesign(paths[i], x, row, options) == -1 && i + 1 < paths.size()) {
      dialogs::showWarning(kWarningAddingStopped);
      break;
    }
  }
}

void CZizPositionCtrl::duplicate(int k) {
  if (!valid(k)) return;
  const widgets::WaitCursor wait;
  const CPlacedDesign& source = *objects_[std::size_t(k)];
  auto copy = std::make_unique<CPlacedDesign>();
  double right = 0;
  // The copy starts at the rightmost end of all objects, not at its source's: with ends at 300 and
  // 500 it starts at 500.
  for (const auto& o : objects_) right = std::max(right, o->xEnd());
  copy->setXStart(right);
  copy->setYEnd(source.yEnd());
  copy->setXEnd(copy->xStart());
  copy->setYStart(source.yStart());
  // Opened once more instead of sharing the source's pointer, because each object hands back its
  // own hold when it is destroyed.
  ComPtr<IPattern> design = openHidden(source.path());
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design.Get());
  unsigned short n = 0;
  if (header) VEYRA_CHECK(header->GetNrOfScreens(0, &n), header.Get());
  if (n <= 1) {
    QApplication::beep();
    dialogs::showWarning(kWarningNoProductionScreen);
    releaseHiddenDesign(design);
    return;
  }
  copy->screen = source.screen;
  copy->attach(design, scale());
  copy->thumbnailZoom = g_.zoom;
  objects_.push_back(std::move(copy));
  curSel_ = int(objects_.size()) - 1;
  busy_ = true;
  notify(LPN_BUSY, 0);
  // The message carries the copy's index first and the source's index second.
  notify(LPN_OBJECTDUPLICATED, std::uintptr_t(curSel_), k);
  notify(LPN_BUSY, 1);
  busy_ = false;
  repaintNow();
}

void CZizPositionCtrl::removeSelected() {
  if (!valid(curSel_)) return;
  const int i = curSel_;
  // Sent before the erase, so the listener can still read the object at this index.
  notify(LPN_OBJECTREMOVED, std::uintptr_t(i));
  objects_.erase(objects_.begin() + i);
  // The object that moves into the gap is selected, else the new last one, or -1 when none is
  // left. Removing index 2 of three selects 1.
  const int next = i < int(objects_.size()) ? i : int(objects_.size()) - 1;
  put_CurSel(short(next));
  setFocus();
  repaintNow();
}

void CZizPositionCtrl::removeAll() {
  // Runs from last to first with all objects still present, so a listener that drops its own entry
  // at each message keeps the lower indexes valid.
  for (int i = int(objects_.size()) - 1; i >= 0; --i) notify(LPN_OBJECTREMOVED, std::uintptr_t(i));
  objects_.clear();
  curSel_ = -1;
  repaintNow();
}

}  // namespace veyra::controls::positioning
