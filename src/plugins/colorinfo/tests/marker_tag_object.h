/*
 * Gives tests a tag object whose saved bytes show which save entry point was called and on which
 * object. Both save methods go through one private helper and differ only in the marker they pass.
 * The rest of the interface answers E_NOTIMPL, so the object can be written but not loaded,
 * measured or searched for.
 */
#pragma once
// A design data object whose tagged record is a three-byte marker: 0xA5 0xA5 and its id
// through SaveTagObj_COM, 0x5A 0x5A and its id through the non-thread-safe twin.
#include "framework/interfaces/tag_object.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"

namespace veyra::colorinfo::test {

class MarkerTagObject final : public ComObject<MarkerTagObject, ITagObject> {
 public:
  explicit MarkerTagObject(unsigned char id) : id_(id) {}

  // The version argument is ignored, so the bytes are the same for every version asked for.
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave) override { return mark(a, 0xA5A5); }
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave) override { return mark(a, 0x5A5A); }

  // From here on each override fails without touching its arguments: an out parameter keeps what
  // the caller put in it, so check the result before reading it.
  HRESULT SetMainID_COM(short) override { return E_NOTIMPL; }
  HRESULT UpdateMainID_COM(short) override { return E_NOTIMPL; }
  HRESULT SetSubID_COM(short) override { return E_NOTIMPL; }
  HRESULT SetVersion_COM(short) override { return E_NOTIMPL; }
  HRESULT SetLength_COM(std::uint64_t) override { return E_NOTIMPL; }
  HRESULT GetMainID_COM(short*) override { return E_NOTIMPL; }
  HRESULT GetSubID_COM(short*) override { return E_NOTIMPL; }
  HRESULT GetVersion_COM(short*) override { return E_NOTIMPL; }
  HRESULT GetLength_COM(std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT GetTagLength_COM(unsigned int*) override { return E_NOTIMPL; }
  HRESULT LoadTagObj_COM(CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT GetDeepSavedBytes_COM(std::uint64_t*, _EVersionToSave) override { return E_NOTIMPL; }
  HRESULT LoadTagObjFrom_COM(CBinFileArchiver*, std::uint64_t) override { return E_NOTIMPL; }
  HRESULT SaveTagObjAt_COM(CBinFileArchiver*, std::uint64_t, _EVersionToSave) override { return E_NOTIMPL; }
  HRESULT LookFor_COM(CBinFileArchiver*, char) override { return E_NOTIMPL; }
  HRESULT LookFor_COM_NonThreadSafe(CBinFileArchiver*, char) override { return E_NOTIMPL; }
  HRESULT LookForAndLoad_COM(CBinFileArchiver*, short, short, short) override { return E_NOTIMPL; }
  HRESULT LookForAndLoad_COM_NonThreadSafe(CBinFileArchiver*, short, short, short) override { return E_NOTIMPL; }
  HRESULT LoadTagObj_COM_NonThreadSafe(CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT SaveTag_COM(CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT FastLoadTagObj_COM(CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT ExtractAsTagXML_COM(CXMLFileArchiver*, unsigned short, _XMLTagID*) override { return E_NOTIMPL; }

 private:
  // Needs a valid archiver, since the pointer is used unchecked. The marker's type matters: as an
  // unsigned short it takes two bytes, and as its two bytes are equal, byte order cannot change
  // the record. Id 7 saved through SaveTagObj_COM gives A5 A5 07.
  HRESULT mark(CBinFileArchiver* a, unsigned short marker) {
    a->SaveValue(marker);
    a->SaveValue(id_);
    return S_OK;
  }
  // Set once by the constructor; objects sharing an id write identical records, so give each its
  // own where a test must tell them apart.
  unsigned char id_;
};

}  // namespace veyra::colorinfo::test
