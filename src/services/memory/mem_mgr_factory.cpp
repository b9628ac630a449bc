// The memory manager's class: one object per process, created on the first request.
#include <mutex>

#include "mem_mgr_p.h"
#include "platform/class_table.h"

namespace veyra::mnemara {

namespace {
std::mutex g_lock;
CMemMgr* g_instance = nullptr;  // one reference held until the process ends

HRESULT createSingleton(REFIID riid, void** ppv) {
  return createComObjectWith(ppv, [&] {
    std::lock_guard g(g_lock);
    if (!g_instance) g_instance = makeComObject<CMemMgr>(kernelMemoryFigures(), readMemSettings()).Detach();
    return static_cast<IMemMgr*>(g_instance)->QueryInterface(riid, ppv);
  });
}

const bool g_registered = ClassTable::instance().registerClass(
    {CLSID_MemMgr, QStringLiteral("Mnemara.MemMgr.1"), QStringLiteral("Mnemara.MemMgr"), {}, &createSingleton, {}});
}  // namespace

}  // namespace veyra::mnemara
