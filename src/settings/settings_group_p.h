#pragma once
// The settings group: one registry section with its version, loaded once when the store
// is created and written whole on every change.
//
// Load reads the section in blocks, one per group version that introduced values; a
// block is read only when the stored version is at least the block's, and each value is
// read with the member's current value as its default. A group whose stored version is
// not its current one re-writes the section at once (most groups; see each group).
#include <QString>
#include <mutex>
#include <type_traits>
#include <utility>

#include "framework/observer_events.h"
#include "framework/qv_error.h"
#include "tagfile/registry_archiver.h"

namespace veyra::settings {

// What a group needs of the store object that owns it.
class SettingsOwner {
 public:
  virtual CRegistryArchiver& archive() = 0;
  virtual CQVErrorImpl& errorStore() = 0;
  // IObserving::InformObservers of the store object.
  virtual HRESULT informObservers(_EObserverEvent event, unsigned char* data, int size) = 0;
  // Fetches the observer service now if the store holds none yet.
  virtual void fetchObserverService() = 0;
  // The store's identity, for the groups' IUnknown methods.
  virtual IUnknown& identity() = 0;
  // The CAM emulation level, shared by the CAM and device groups.
  virtual unsigned int& emulationLevel() = 0;
  // Held by every interface method of the groups while it touches members or the
  // registry; calls may come from any thread.
  virtual std::recursive_mutex& lock() = 0;

 protected:
  ~SettingsOwner() = default;
};

class CSettingsGroup {
 public:
  CSettingsGroup(SettingsOwner& owner, QString section, int currentVersion, const char* fileName);
  virtual ~CSettingsGroup() = default;
  CSettingsGroup(const CSettingsGroup&) = delete;
  CSettingsGroup& operator=(const CSettingsGroup&) = delete;

  // Reads the group's values from the selected section.
  virtual void Load(CRegistryArchiver& a) = 0;
  // Writes every value of the group to the selected section.
  virtual void Save(CRegistryArchiver& a) = 0;

  // The start-up load: a missing section is written with the defaults, an existing one
  // is loaded (and, by Load, re-written when its version is not the current one).
  void startUpLoad();
  // Selects the section, writes "Version" and every value, and makes it visible.
  void saveGroup();

  const QString& section() const { return section_; }
  int version() const { return version_; }
  int currentVersion() const { return currentVersion_; }

 protected:
  // After the blocks of Load: a section of another version is re-written in the current.
  void upgradeIfOld();
  // The version member becomes the current one without writing.
  void adoptCurrentVersion() { version_ = currentVersion_; }

  // Runs body under the catch convention of the group's interface methods.
  template <class Body>
  HRESULT guarded(int line, Body&& body) noexcept {
    return veyra::comGuard(owner_.errorStore(), fileName_, line, [&]() -> HRESULT {
      const std::lock_guard hold(owner_.lock());
      if constexpr (std::is_same_v<decltype(body()), HRESULT>) {
        return body();
      } else {
        body();
        return S_OK;
      }
    });
  }

  // Member := value, then the whole group is written.
  template <class T, class U>
  HRESULT setAndSave(int line, T& member, U&& value) noexcept {
    return guarded(line, [&] {
      member = std::forward<U>(value);
      saveGroup();
    });
  }

  // Member := value, the group is written, then the store's observers hear of it with
  // the member as the data.
  // The observers get a copy of the new value, so that the notification runs without
  // the store's lock.
  template <class T, class U>
  HRESULT setSaveAndInform(int line, T& member, U&& value, _EObserverEvent event) noexcept {
    T sent{};
    const HRESULT hr = guarded(line, [&] {
      member = std::forward<U>(value);
      sent = member;
      saveGroup();
    });
    if (FAILED(hr)) return hr;
    return informObservers(event, sent);
  }

  template <class T>
  HRESULT informObservers(_EObserverEvent event, T sent) noexcept {
    return owner_.informObservers(event, reinterpret_cast<unsigned char*>(&sent), static_cast<int>(sizeof(T)));
  }

  // Copies a member to an out-parameter under the lock.
  template <class T>
  HRESULT getMember(int line, T* out, const T& member) noexcept {
    return guarded(line, [&] { return copyOut(out, member); });
  }

  // Copies a value to an out-parameter; a null pointer is E_POINTER.
  template <class T>
  static HRESULT copyOut(T* out, const T& value) noexcept {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }

  SettingsOwner& owner() { return owner_; }
  CRegistryArchiver& archive() { return owner_.archive(); }

 private:
  // Makes the written section visible to other processes.
  void flushUserHive();

  SettingsOwner& owner_;
  QString section_;
  int version_;
  const int currentVersion_;
  const char* fileName_;
};

// A group that serves one settings interface; its IUnknown methods are the store's.
template <class Itf>
class CSettingsGroupOf : public Itf, public CSettingsGroup {
 public:
  using CSettingsGroup::CSettingsGroup;

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return owner().identity().QueryInterface(riid, ppv); }
  ULONG AddRef() override { return owner().identity().AddRef(); }
  ULONG Release() override { return owner().identity().Release(); }

  Itf* itf() { return this; }
};

}  // namespace veyra::settings
