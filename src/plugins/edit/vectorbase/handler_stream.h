#pragma once
// The in-memory stream of the handler data that one vector object hands to another of its
// class: bytes in a QByteArray, and the interfaces in it as cookies of the process's
// interface table, revoked when read or, at the latest, when the stream goes.
#include <QByteArray>
#include <vector>

#include "framework/interfaces/vector_obj.h"
#include "platform/com_object.h"

namespace veyra::vector {

class HandlerDataStream final : public ComObject<HandlerDataStream, IVecObjDataStream> {
 public:
  ~HandlerDataStream() override;

  HRESULT Read(void* u_pv, std::uint64_t u_ui64Bytes) override;
  HRESULT Write(const void* u_pv, std::uint64_t u_ui64Bytes) override;
  HRESULT Seek(std::uint64_t u_ui64Position) override;
  HRESULT GetRemaining(std::uint64_t* u_pui64Bytes) override;
  HRESULT WriteInterface(IUnknown* u_pUnk, REFIID u_riid) override;
  HRESULT ReadInterface(REFIID u_riid, void** u_ppv) override;

 private:
  QByteArray bytes_;
  std::uint64_t position_ = 0;
  std::vector<DWORD> pending_;  // cookies written and not yet read
};

}  // namespace veyra::vector
