#pragma once
// The reference-counted root of every archiver, and the factory that makes them.
#include <atomic>

#include "platform/unknown.h"

class CRefCountedObject : public IUnknown {
 public:
  CRefCountedObject() = default;
  CRefCountedObject(const CRefCountedObject&) = delete;
  CRefCountedObject& operator=(const CRefCountedObject&) = delete;

  // IUnknown answers the object itself; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  // Deletes the object after OnFinalRelease when the count reaches zero.
  ULONG Release() override;

  // Public, so that an archiver can also live on the stack or as a member, uncounted.
  virtual ~CRefCountedObject() = default;

 protected:
  virtual void OnFinalRelease() {}

 private:
  std::atomic<ULONG> refs_{0};
};

enum EArchiverType {
  ArchiverType_Binary = 0,
  ArchiverType_Text = 1,
  ArchiverType_Registry = 2,
  ArchiverType_HeaderBinary = 5,
  ArchiverType_XMLFile = 6,
  ArchiverType_XMLRegistry = 7,
};

class CArchiver : public CRefCountedObject {
 public:
  // A new archiver of the type with count 0; an unknown type is error 4220.
  static CArchiver* CreateArchiver(EArchiverType type);
};
