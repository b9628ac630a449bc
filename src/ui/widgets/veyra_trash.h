#pragma once
// The trash bin of the status bar, published as the process-wide ITrash. A control that drags
// an item it could delete registers its ITrashCB for the drag; a drop here asks it to remove
// the item (and beeps when sounds are on). Only drags of this process are taken.
#include <QLabel>
#include <QPointer>

#include "framework/interfaces/trash.h"

struct ITrashCB;

namespace veyra::widgets {

class CVeyraTrash : public QLabel, public ITrash {
 public:
  explicit CVeyraTrash(QWidget* parent = nullptr);
  ~CVeyraTrash() override;

  // Not counted: the window's owner decides its life.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }
  HRESULT RegisterSrcInterface(IUnknown* source) override;
  HRESULT UnRegisterSrcInterface(IUnknown* source) override;
  HRESULT DropOnTrash(int* dropped) override;

  // A drag of this process entering the trash, and its drop: the registered source removes
  // its item (no source: error 7, shown). Answers whether the item went.
  void DragEnter() { dropped_ = 0; }
  bool Drop();

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // The registered source, null when there is none or its window is gone.
  ITrashCB* source() const;
  void release();

  ITrashCB* source_ = nullptr;
  // A source that is a window may go while registered (a drag ended by an exception).
  QPointer<QObject> sourceWindow_;
  bool sourceIsWindow_ = false;
  int dropped_ = 0;
};

}  // namespace veyra::widgets
