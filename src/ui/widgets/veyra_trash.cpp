/*
 * Turns drags within this process into removal requests to one registered source, on which it
 * holds a reference. Entering resets the dropped flag, a move asks the source whether its item may
 * go, and the drop has it removed. Move and drop reach it through source(), which answers null
 * once a source that is a window has been destroyed.
 */
#include "ui/widgets/veyra_trash.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/trash_cb.h"
#include "framework/out_param.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/shown_boundary_p.h"

namespace veyra::widgets {
namespace {

bool soundsOn() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  char on = 0;
  return settings && SUCCEEDED(settings->GetSound(&on)) && on;
}

}  // namespace

CVeyraTrash::CVeyraTrash(QWidget* parent) : QLabel(parent) {
  setAcceptDrops(true);
  setAlignment(Qt::AlignCenter);
  setPixmap(QPixmap(QStringLiteral(":/brindle/trash.xpm")));
}

CVeyraTrash::~CVeyraTrash() { release(); }

HRESULT CVeyraTrash::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = interfaceMatches<ITrash>(riid) ? static_cast<ITrash*>(this) : nullptr;
  return *ppv ? S_OK : E_NOINTERFACE;
}

// A cleared QPointer means the window is gone and source_ dangles, so the pointer must not be
// called.
ITrashCB* CVeyraTrash::source() const { return sourceIsWindow_ && !sourceWindow_ ? nullptr : source_; }

// Gives the reference back only to a source still alive; the fields are cleared either way, so a
// second call does nothing.
void CVeyraTrash::release() {
  if (ITrashCB* held = source()) held->Release();
  source_ = nullptr;
  sourceWindow_ = nullptr;
  sourceIsWindow_ = false;
}

HRESULT CVeyraTrash::RegisterSrcInterface(IUnknown* newSource) {
  return shownAtBoundary(VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_REQUIRE_IN(newSource);
    // The first source stays until it is unregistered; another is ignored while that one lives.
    if (source()) return;
    release();
    ITrashCB* callback = nullptr;
    if (FAILED(queryInterface(newSource, &callback))) return;
    source_ = callback;
    sourceWindow_ = dynamic_cast<QObject*>(newSource);
    sourceIsWindow_ = sourceWindow_ != nullptr;
  });
}

HRESULT CVeyraTrash::UnRegisterSrcInterface(IUnknown* oldSource) {
  return shownAtBoundary(VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_REQUIRE_IN(oldSource);
    ITrashCB* callback = nullptr;
    if (FAILED(queryInterface(oldSource, &callback))) return;
    // This reference served only the comparison below; a source other than the registered one
    // changes nothing.
    callback->Release();
    if (callback == source_) release();
  });
}

HRESULT CVeyraTrash::DropOnTrash(int* dropped) { return putOrPointer(dropped, dropped_); }

void CVeyraTrash::dragEnterEvent(QDragEnterEvent* e) {
  // Qt gives a null source for a drag from another application.
  if (!e->source()) return e->ignore();
  DragEnter();
  e->accept();
}

void CVeyraTrash::dragMoveEvent(QDragMoveEvent* e) {
  int allowed = 0;
  ITrashCB* held = source();
  if (e->source() && held && SUCCEEDED(held->OnQueryRemoveItem(&allowed)) && allowed) {
    e->setDropAction(Qt::MoveAction);
    e->accept();
  } else {
    e->ignore();
  }
}

void CVeyraTrash::dropEvent(QDropEvent* e) {
  if (e->source() && Drop()) {
    e->setDropAction(Qt::MoveAction);
    e->accept();
  } else {
    e->ignore();
  }
}

bool CVeyraTrash::Drop() {
  // Set before the removal, so DropOnTrash answers 1 after a failed removal too, until the next
  // DragEnter.
  dropped_ = 1;
  return SUCCEEDED(shownAtBoundary(VEYRA_SOURCE_FILE, __LINE__, [&] {
    ITrashCB* held = source();
    if (!held) VEYRA_THROW(CVeyraException::NullPointer);
    const HRESULT removed = held->OnRemoveItem();
    if (FAILED(removed)) MakeException(removed, held, VEYRA_SOURCE_FILE, __LINE__);
    if (soundsOn()) QApplication::beep();
  }));
}

}  // namespace veyra::widgets
