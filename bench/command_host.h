/*
 * Every value saved becomes raw bytes at the end of one byte array, and every load copies bytes
 * out at a read position that moves forward. Nothing records types, so a command must load in the
 * order and with the widths it saved. Saving leaves the read position alone. The same host object
 * serves a command as host access, command manager and parameter storage, once it has been advised
 * on all three connection points.
 */
#pragma once
// The command host a benchmark runs a command's jobs on: it hands out one design and no view,
// and keeps the command's parameters in one stream (saved by UpdateParameter, loaded back by
// LoadParameter).
#include <QByteArray>
#include <cstring>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/storage.h"
#include "platform/com_object.h"
#include "platform/memory.h"

namespace veyra::bench {

class CommandHost final : public ComObject<CommandHost, IHostAccess, ICommandMgr, IParameterStorage> {
 public:
  ComPtr<IPattern> design;
  // A FileID other than 0 yields null with S_OK, so the caller has to test the pointer. Detaching
  // a temporary copy hands over a reference of its own while the host keeps its own.
  HRESULT GetPattern(_CmdHandle* h, IPattern** p) override {
    *p = h->FileID == 0 ? ComPtr<IPattern>(design).Detach() : nullptr;
    return S_OK;
  }
  HRESULT GetView(_CmdHandle*, IVeyraView** v) override {
    *v = nullptr;
    return S_OK;
  }
  // The parameters in one stream: saved by UpdateParameter, loaded back by LoadParameter.
  HRESULT SaveBuffer(_CmdHandle*, const char* data, unsigned int size) override {
    // The length goes first, as four bytes, so three bytes of data take seven in the stream.
    put(size);
    stream.append(data, static_cast<qsizetype>(size));
    return S_OK;
  }
  HRESULT LoadBuffer(_CmdHandle*, char** data, unsigned int* size) override {
    // If the length reads but its bytes are missing, the read position stays behind the length.
    if (FAILED(take(size)) || stream.size() - at < static_cast<qsizetype>(*size)) return E_FAIL;
    *data = static_cast<char*>(CoTaskMemAlloc(*size));
    std::memcpy(*data, stream.constData() + at, *size);
    at += *size;
    return S_OK;
  }
  HRESULT Rewind(_CmdHandle*) override {
    // Only reading restarts; the saved bytes stay, and later saves still go behind them.
    at = 0;
    return S_OK;
  }
  HRESULT SaveBool(_CmdHandle*, char v) override { return put(v); }
  HRESULT SaveShort(_CmdHandle*, short v) override { return put(v); }
  HRESULT SaveLong(_CmdHandle*, int v) override { return put(v); }
  HRESULT SaveLongLong(_CmdHandle*, long long v) override { return put(v); }
  HRESULT SaveFloat(_CmdHandle*, float v) override { return put(v); }
  HRESULT SaveDouble(_CmdHandle*, double v) override { return put(v); }
  HRESULT SaveString(_CmdHandle* h, const QString& v) override {
    // The length saved is the UTF-8 byte count, not the character count.
    const QByteArray u = v.toUtf8();
    return SaveBuffer(h, u.constData(), static_cast<unsigned int>(u.size()));
  }
  HRESULT LoadBool(_CmdHandle*, char* v) override { return take(v); }
  HRESULT LoadShort(_CmdHandle*, short* v) override { return take(v); }
  HRESULT LoadLong(_CmdHandle*, int* v) override { return take(v); }
  HRESULT LoadLongLong(_CmdHandle*, long long* v) override { return take(v); }
  HRESULT LoadFloat(_CmdHandle*, float* v) override { return take(v); }
  HRESULT LoadDouble(_CmdHandle*, double* v) override { return take(v); }
  HRESULT LoadString(_CmdHandle*, QString* v) override {
    unsigned int size = 0;
    if (FAILED(take(&size)) || stream.size() - at < static_cast<qsizetype>(size)) return E_FAIL;
    *v = QString::fromUtf8(stream.constData() + at, static_cast<qsizetype>(size));
    at += size;
    return S_OK;
  }
  template <class T>
  HRESULT put(T v) {
    // The argument's type sets the width, without padding: a short and then a double take 2 + 8 =
    // 10 bytes.
    stream.append(reinterpret_cast<const char*>(&v), sizeof v);
    return S_OK;
  }
  template <class T>
  HRESULT take(T* v) {
    // Checked before copying, so a failed load changes neither the target nor the read position.
    if (stream.size() - at < static_cast<qsizetype>(sizeof *v)) return E_FAIL;
    std::memcpy(v, stream.constData() + at, sizeof *v);
    at += sizeof *v;
    return S_OK;
  }
  QByteArray stream;
  qsizetype at = 0;
};

// A command connected to the host.
template <class T>
ComPtr<T> connected(CommandHost* host) {
  ComPtr<T> c = makeComObject<T>();
  DWORD cookie = 0;
  c->template connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(host), &cookie);
  c->template connectionPoint<ICommandMgr>().Advise(static_cast<ICommandMgr*>(host), &cookie);
  c->template connectionPoint<IParameterStorage>().Advise(static_cast<IParameterStorage*>(host), &cookie);
  return c;
}

}  // namespace veyra::bench
