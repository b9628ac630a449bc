/*
 * Implements the reference counting shared by the archivers and the factory that picks the
 * concrete class for a type number.
 */
#include "archiver.h"

#include <new>

#include "error_numbers.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "header_archiver.h"
#include "text_archiver.h"
#include "xml_archiver.h"
#include "xml_registry_archiver.h"

HRESULT CRefCountedObject::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IUnknown>()) {
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG CRefCountedObject::AddRef() { return ++refs_; }

ULONG CRefCountedObject::Release() {
  // The new count is kept in a local because the member is gone after the delete. OnFinalRelease
  // runs before it, while the derived object is still whole.
  const ULONG n = --refs_;
  if (n == 0) {
    OnFinalRelease();
    delete this;
  }
  return n;
}

CArchiver* CArchiver::CreateArchiver(EArchiverType type) {
  try {
    switch (type) {
      case ArchiverType_Binary: return new CBinFileArchiver;
      case ArchiverType_Text: return new CTextFileArchiver;
      case ArchiverType_Registry: return new CRegistryArchiver;
      case ArchiverType_HeaderBinary: return new CHeaderBinFileArchiver;
      case ArchiverType_XMLFile: return new CXMLFileArchiver;
      case ArchiverType_XMLRegistry: return new CXMLRegistryArchiver;
    }
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
  // Reached only by a number without a case, such as 3 or 4, since each case returns.
  VEYRA_THROW(veyra::tagfile::err::UnknownArchiverType);
}
