#pragma once
// A settings store on the test process's own configuration folder, and a second view of
// the same registry file as another process would see it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/registry.h"

namespace veyra::settings::test {

inline const QString kUserKey = QStringLiteral("software\\TrevoZul\\Weftorane\\");
constexpr CLSID kStoreClass = GUID::parse("{CED40411-E374-11D3-ABA9-00902788CDDD}");

inline Registry& hive() { return Registry::currentUser(); }

// Puts a value into a section before a store is created, as an older store left it.
inline void storeDword(const QString& section, const QString& name, DWORD v) {
  hive().setDword(kUserKey + section, name, v);
  hive().flush();
}
inline void storeString(const QString& section, const QString& name, const QString& v) {
  hive().setString(kUserKey + section, name, v);
  hive().flush();
}

// The value as a fresh process reads it from the file.
inline std::optional<RegValue> stored(const QString& section, const QString& name) {
  Registry other(hive().filePath());
  return other.value(kUserKey + section, name);
}
inline DWORD storedDword(const QString& section, const QString& name) {
  const auto v = stored(section, name);
  return v ? v->toDword() : 0xDEADBEEF;
}
inline QString storedString(const QString& section, const QString& name) {
  const auto v = stored(section, name);
  return v ? v->toString() : QStringLiteral("<missing>");
}

// A store created and set up as the service registry does it; null when it fails.
inline ComPtr<IGeneralSettings> createStore() {
  ComPtr<IVeyraCreate> create;
  if (FAILED(CoCreateInstance(kStoreClass, nullptr, CLSCTX_INPROC_SERVER, iid_of<IVeyraCreate>(),
                              reinterpret_cast<void**>(&create))))
    return {};
  unsigned char record[8] = {};
  if (FAILED(create->Create(record, sizeof record))) return {};
  return create.As<IGeneralSettings>();
}

template <class I>
ComPtr<I> as(const ComPtr<IGeneralSettings>& store) {
  return store.As<I>();
}

// Records what the observer service delivers.
class CRecordingSink : public ComObject<CRecordingSink, IObserverSink> {
 public:
  struct Event {
    _EObserverEvent reason;
    QByteArray data;
  };
  HRESULT InformedAction(unsigned long, _EObserverEvent reason, unsigned char* data, int size) override {
    std::lock_guard g(lock_);
    events.push_back({reason, QByteArray(reinterpret_cast<const char*>(data), data ? size : 0)});
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
    return S_OK;
  }
  std::vector<Event> events;

 private:
  std::mutex lock_;
};

}  // namespace veyra::settings::test
