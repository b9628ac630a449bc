// The handler-data stream: bytes, and interfaces through the interface table.
#include "handler_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/global_interface_table.h"

namespace veyra::vector {

// Keeps the written bytes in one growing buffer with a single position for reading and writing, so
// a reader has to Seek back to where the writer began. An interface travels through that buffer as
// a table cookie, and pending_ lists the cookies still to be revoked. ReadInterface takes its
// cookie off the list and revokes it; the destructor revokes the rest.
HandlerDataStream::~HandlerDataStream() {
  for (DWORD cookie : pending_) globalInterfaceTable()->RevokeInterfaceFromGlobal(cookie);
}

HRESULT HandlerDataStream::Read(void* u_pv, std::uint64_t bytes) {
  if (!u_pv && bytes) return E_POINTER;
  // Compares with what is left instead of adding to position_, so a huge count cannot wrap round.
  // A read past the end copies nothing and leaves the position alone.
  if (bytes > static_cast<std::uint64_t>(bytes_.size()) - position_) return E_FAIL;
  if (!bytes) return S_OK;
  std::memcpy(u_pv, bytes_.constData() + position_, bytes);
  position_ += bytes;
  return S_OK;
}

HRESULT HandlerDataStream::Write(const void* u_pv, std::uint64_t bytes) {
  if (!u_pv && bytes) return E_POINTER;
  if (!bytes) return S_OK;  // an empty list has no data pointer
  const std::uint64_t end = position_ + bytes;
  if (end > static_cast<std::uint64_t>(std::numeric_limits<qsizetype>::max())) return E_OUTOFMEMORY;
  if (end > static_cast<std::uint64_t>(bytes_.size())) bytes_.resize(static_cast<qsizetype>(end));
  std::memcpy(bytes_.data() + position_, u_pv, bytes);
  position_ = end;
  return S_OK;
}

HRESULT HandlerDataStream::Seek(std::uint64_t position) {
  if (position > static_cast<std::uint64_t>(bytes_.size())) return E_INVALIDARG;
  position_ = position;
  return S_OK;
}

HRESULT HandlerDataStream::GetRemaining(std::uint64_t* out) {
  if (!out) return E_POINTER;
  *out = static_cast<std::uint64_t>(bytes_.size()) - position_;
  return S_OK;
}

HRESULT HandlerDataStream::WriteInterface(IUnknown* unk, REFIID riid) {
  DWORD cookie = 0;
  if (unk) {
    const HRESULT hr = globalInterfaceTable()->RegisterInterfaceInGlobal(unk, riid, &cookie);
    if (FAILED(hr)) return hr;
    pending_.push_back(cookie);
  }
  // A null interface is written as cookie 0, which ReadInterface answers with null and success.
  return Write(&cookie, sizeof cookie);
}

HRESULT HandlerDataStream::ReadInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  DWORD cookie = 0;
  HRESULT hr = Read(&cookie, sizeof cookie);
  if (FAILED(hr) || cookie == 0) return hr;
  const auto at = std::ranges::find(pending_, cookie);
  if (at == pending_.end()) return E_INVALIDARG;  // not written by this stream, or read before
  // The cookie is spent even if the lookup below fails, and the destructor will not revoke it a
  // second time.
  pending_.erase(at);
  hr = globalInterfaceTable()->GetInterfaceFromGlobal(cookie, riid, ppv);
  globalInterfaceTable()->RevokeInterfaceFromGlobal(cookie);
  return hr;
}

}  // namespace veyra::vector
