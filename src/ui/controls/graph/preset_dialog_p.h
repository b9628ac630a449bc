#pragma once
// What the preset dialog's commands share.
#include <memory>

#include "platform/com_ptr.h"
#include "platform/memory.h"
#include "ui/widgets/wait_cursor.h"

struct IDBGraphs;

namespace veyra::controls::graph {

// The messages of the commands.
inline constexpr int kQuestionDelete = 20, kQuestionReplace = 21, kQuestionRename = 22, kWarningNoName = 21;

using widgets::WaitCursor;

// A block of the task allocator, freed at the end of the scope.
template <class T>
class TaskBlock {
 public:
  explicit TaskBlock(T* p) : p_(p) {}
  T* get() const { return p_.get(); }

 private:
  struct Free {
    void operator()(T* p) const { CoTaskMemFree(p); }
  };
  std::unique_ptr<T, Free> p_;
};

// A new graph store for one command; throws when it cannot be created.
ComPtr<IDBGraphs> graphStore();
// Question `number` with Yes and No, No the default; false without a text manager.
bool askYes(int number);
void warn(int number);

}  // namespace veyra::controls::graph
