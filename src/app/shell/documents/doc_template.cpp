/*
 * Serves the application's file commands: a path or a new-file request becomes a document, a
 * document that opened gets a window, and show() wires that window to the main frame and puts it
 * into the MDI area. Opening asks findDocument first, so a path already open only brings its
 * window forward. The recent-file list is shared state: opens and the documents' pathTaken hook
 * add to it, while updateCommand and OnOpenRecentFile read it by menu position. Open documents are
 * not listed separately; counts and indexes come from the MDI area's windows at the time of the
 * call.
 */
#include "app/shell/documents/doc_template.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>

#include "app/shell/childframes/child_frame.h"
#include "app/shell/childframes/child_frame_placement.h"
#include "app/shell/childframes/design_window_view.h"
#include "app/shell/childframes/view_frame_link.h"
#include "app/shell/documents/combined_open.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/documents/document_hooks.h"
#include "app/shell/documents/document_messages.h"
#include "app/shell/error_numbers.h"
#include "app/shell/frame/commands/command_table.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/print/print_entries.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/file_checks.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::app {

CDocTemplate::CDocTemplate(QMdiArea* area, DocumentHooks hooks) : area_(area), hooks_(std::move(hooks)) {
  // The caller's pathTaken is copied into the lambda before the assignment replaces it, so it
  // still runs, after the list has taken the path. The list is captured as its own shared_ptr and
  // not through this, which keeps it alive for a document that outlives the template.
  hooks_.pathTaken = [recent = recent_, taken = hooks_.pathTaken](const QString& path) {
    recent->add(path);
    if (taken) taken(path);
  };
}

// An activated window shows its view's zoom in the frame's boxes; a window that takes over
// from another design's tells its view (the commands of the other views hide), not one that
// is active again after a dialog.
namespace {

// The main frame's state, and on a dual-head workstation the design monitor, while the
// frame is maximised (settings that cannot tell count as one monitor).
FramePlacement framePlacement(const QWidget* frame) {
  FramePlacement p;
  p.maximized = frame->isMaximized();
  p.minimized = frame->isMinimized();
  // Only a maximised frame asks for the monitors; for any other, dualHead and monitor stay as
  // constructed.
  if (!p.maximized) return p;
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  char dual = 0;
  int x = 0, y = 0, w = 0, h = 0;
  if (settings && SUCCEEDED(settings->IsDualHead(&dual)) && dual &&
      SUCCEEDED(settings->GetMonitorPosition(&x, &y, &w, &h))) {
    p.dualHead = true;
    p.monitor = QRect(x, y, w, h);
  }
  return p;
}

}  // namespace

// Takes a window that is not yet in the MDI area and returns the same pointer. The state handler
// is connected before the window is added and activated, so the first activation already runs
// through it. When the area's top window is no CMainFrame, link is null and no handler is
// connected, but the window is still shown.
CDocWindow* CDocTemplate::show(CDocWindow* window) {
  DesignView* view = window->childFrame().view();
  ViewFrameLink* link = ViewFrameLink::of(dynamic_cast<shell::CMainFrame*>(area_->window()));
  view->setFrame(link);
  if (link)
    QObject::connect(window, &QMdiSubWindow::windowStateChanged, view,
                     [last = lastActive_, link, view](Qt::WindowStates before, Qt::WindowStates now) {
                       auto* frame = dynamic_cast<shell::CMainFrame*>(view->window());
                       // The window giving way resets the lock pane; the one taking over
                       // shows its design's lock.
                       if ((before & Qt::WindowActive) && !(now & Qt::WindowActive)) {
                         if (frame && frame->GetActiveVeyraView()) frame->ShowLockOf(nullptr);
                         return;
                       }
                       // Other changes of an inactive window, such as minimising it, end here. An
                       // active window being maximised goes on: its lock and zoom are shown again,
                       // but OnViewActivated is not repeated because *last is already this view.
                       if (!(now & Qt::WindowActive)) return;
                       if (frame) frame->ShowLockOf(view->pattern());
                       // last holds a QPointer, which turns null when its view is deleted, so a
                       // new view at the same address is not mistaken for the old one. Activating
                       // A, then B, then A again makes three calls.
                       if (*last != view) view->OnViewActivated();
                       *last = view;
                       link->SelectZoomComboItem(view->GetZoomMode());
                       link->UpdateZoomCombo(view, view->state().geometry.displayValue(), false);
                     });
  area_->addSubWindow(window);
  window->setGeometry(newChildGeometry(area_->viewport()->size(), framePlacement(area_->window())));
  window->show();
  area_->setActiveSubWindow(window);
  // A print dialog that is up offers the new design in its chooser; a failure there is shown
  // and the design stays open.
  if (auto* frame = dynamic_cast<shell::CMainFrame*>(area_->window()))
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__,
                 [&] { frame->printEntries().NewPatternOpened(window->document().pattern()); });
  return window;
}

// A document that was cancelled or failed is deleted by its unique_ptr before a window exists;
// otherwise its ownership passes to the window.
CDocWindow* CDocTemplate::OpenNewDocument() {
  auto doc = std::make_unique<CVeyraDoc>(hooks_);
  if (!doc->OnNewDocument()) return nullptr;
  return show(new CDocWindow(std::move(doc)));
}

// The document's present path is compared, so a design saved under another name is found under the
// new one. Sub-windows that are no CDocWindow are passed over.
CDocWindow* CDocTemplate::findDocument(const QString& path) const {
  for (QMdiSubWindow* w : area_->subWindowList())
    if (auto* window = dynamic_cast<CDocWindow*>(w))
      if (dialogs::samePath(window->document().GetPathName(), path)) return window;
  return nullptr;
}

CDocWindow* CDocTemplate::OpenDocumentFile(const QString& path) {
  if (CDocWindow* open = findDocument(path)) {
    area_->setActiveSubWindow(open);
    recent_->add(open->document().GetPathName());
    return open;
  }
  auto doc = std::make_unique<CVeyraDoc>(hooks_);
  if (!doc->OnOpenDocument(path)) return nullptr;
  // The design file the open produced (an imported picture's design, a package's unpacked one).
  recent_->add(doc->GetPathName());
  return show(new CDocWindow(std::move(doc)));
}

void CDocTemplate::OnFileOpen() {
  OpenChoice choice;
  if (hooks_.openNames) {
    choice = hooks_.openNames();
  } else if (hooks_.openName) {
    // The single-name hook reports no confirmation of its own: a non-empty answer counts as
    // confirmed, and combine stays false.
    choice.names = hooks_.openName();
    choice.ok = !choice.names.isEmpty();
  }
  if (!choice.ok) return;
  QStringList names;
  // A missing file is dropped and the rest go on: from "a.tif|b.tif|c.tif" without b.tif on disk,
  // names becomes a.tif and c.tif. Combined, these would be screens 1 and 2.
  for (const QString& name : splitChosenNames(choice.names)) {
    if (QFileInfo::exists(name)) {
      names << name;
    } else {
      const QString text = dialogs::textOf(msg::TextFileNotFound).replace(QStringLiteral("%s"), name).left(1024);
      dialogs::askCustom(dialogs::textOf(msg::TextErrorTitle), text, MB_ICONERROR);
    }
  }
  if (names.isEmpty()) return;
  if (choice.combine) {
    // The combined design is written to disk first and then opened by its path like any other
    // file. An empty name means the user cancelled, so nothing is opened.
    const QString design = combineChosenFiles(names, hooks_.saveName, hooks_.calibration);
    if (!design.isEmpty()) OpenDocumentFile(design);
    return;
  }
  for (const QString& name : names) OpenDocumentFile(name);
  // This must follow the loop, because the standard import hook reads rotate and invert from the
  // shared record for each image it imports.
  ResetImportParameters();
}

namespace {
// Creation order keeps an index steady while the user switches windows; the default order of the
// list would be the same, but stacking or activation order would not. Closing a window moves the
// later ones down by one.
QList<CDocWindow*> documentWindows(QMdiArea* area) {
  QList<CDocWindow*> list;
  for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
    if (auto* d = dynamic_cast<CDocWindow*>(w)) list << d;
  return list;
}
}  // namespace

int CDocTemplate::GetPatternDocCount() const { return static_cast<int>(documentWindows(area_).size()); }

CVeyraDoc* CDocTemplate::GetPatternDoc(int index) const {
  const QList<CDocWindow*> list = documentWindows(area_);
  // With two designs open, 0 and 1 give a document; -1 and 2 give null.
  return index >= 0 && index < list.size() ? &list[index]->document() : nullptr;
}

IPattern* CDocTemplate::GetPatternOfDoc(int index) const {
  CVeyraDoc* doc = GetPatternDoc(index);
  return doc ? doc->pattern() : nullptr;
}

bool CDocTemplate::handlesCommand(int id) const {
  return id == shell::cmd::FileNew || id == shell::cmd::FileOpen || id == shell::cmd::AppExit ||
         (id >= shell::cmd::RecentFile1 && id <= shell::cmd::RecentFileLast);
}

bool CDocTemplate::updateCommand(int id, shell::CommandState& state) {
  // False leaves the state untouched for File New, File Open and Exit, although handlesCommand
  // accepts them.
  if (id < shell::cmd::RecentFile1 || id > shell::cmd::RecentFileLast) return false;
  const int index = id - shell::cmd::RecentFile1;
  const int count = int(recent_->paths().size());
  state.enabled = index < count;
  auto* frame = dynamic_cast<shell::CMainFrame*>(area_->window());
  if (QAction* entry = frame ? frame->commands().find(id) : nullptr) {
    // With two paths kept, entries 0 and 1 are shown and enabled and entry 2 is hidden. With none
    // kept, entry 0 alone stays visible, disabled and with the placeholder text, so paths() must
    // not be indexed for it.
    entry->setVisible(index < count || index == 0);
    entry->setText(index < count ? recent_->menuText(index) : QStringLiteral("Recent File"));
    const QString shown = index < count ? shownEntry(recent_->paths()[index]) : QString();
    entry->setStatusTip(index < count ? QStringLiteral("Open %1").arg(shown) : QString());
    entry->setToolTip(shown);
  }
  return true;
}

// A file that is gone is told, and its entry goes; one that fails to open goes as well (its
// failure was shown).
void CDocTemplate::OnOpenRecentFile(int index) {
  if (index < 0 || index >= recent_->paths().size()) return;
  // A copy is needed, since opening or removing changes the list this text comes from.
  const QString path = recent_->paths()[index];
  const QString reached = reachedName(path);
  if (!QFileInfo::exists(reached)) {
    recent_->remove(index);
    const QString text =
        dialogs::textOf(msg::TextFileNotFound).replace(QStringLiteral("%s"), shownEntry(path)).left(1024);
    dialogs::askCustom(dialogs::textOf(msg::TextErrorTitle), text, MB_ICONERROR);
    return;
  }
  if (!OpenDocumentFile(reached)) {
    // The open may have reordered the list, so the old index could name another file. The entry is
    // looked up again by its text, and -1 means it is already gone.
    const int now = int(recent_->paths().indexOf(path));
    if (now >= 0) recent_->remove(now);
  }
}

// The recent-file ids are consecutive, so subtracting the first one gives the zero-based list
// index. Ids outside handlesCommand's set do nothing.
void CDocTemplate::onCommand(int id) {
  VEYRA_HANDLER_TRY
  if (id == shell::cmd::FileNew) {
    OpenNewDocument();
  } else if (id == shell::cmd::FileOpen) {
    OnFileOpen();
  } else if (id >= shell::cmd::RecentFile1 && id <= shell::cmd::RecentFileLast) {
    OnOpenRecentFile(id - shell::cmd::RecentFile1);
  } else if (id == shell::cmd::AppExit) {
    // As the window's own close: every changed design is asked about first.
    area_->window()->close();
  }
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::app
