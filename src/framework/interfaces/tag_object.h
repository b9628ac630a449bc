#pragma once
// ITagObject: every object stored in a design file. The calls forward one to one to the
// object's tag record (CTagFileObject of the tag-file library); the archiver arguments
// are the caller's archivers, used for the duration of the call only. The
// _NonThreadSafe twins behave exactly like the plain calls (no lock in either).
#include <cstdint>

#include "platform/unknown.h"

class CBinFileArchiver;
class CXMLFileArchiver;

enum _EVersionToSave {
  VersionToSave_Current = 0,
  VersionToSave_3_00 = 1,
};

// One (main id, sub id) pair of the XML export's selection.
struct _XMLTagID {
  short shMainID;
  short shSubID;
};

struct ITagObject : IUnknown {
  VEYRA_INTERFACE(ITagObject, IUnknown, "{9C3F7A21-5E84-4B0D-A6C2-1F8E3D4B7A90}")
  virtual HRESULT SetMainID_COM(short u_shMainID) = 0;
  // Non-zero selects the record form with the 64-bit length, zero the older form.
  virtual HRESULT UpdateMainID_COM(short u_shUse64BitLength) = 0;
  virtual HRESULT SetSubID_COM(short u_shSubID) = 0;
  virtual HRESULT SetVersion_COM(short u_shVersion) = 0;
  virtual HRESULT SetLength_COM(std::uint64_t u_ui64Length) = 0;
  virtual HRESULT GetMainID_COM(short* u_pshMainID) = 0;
  virtual HRESULT GetSubID_COM(short* u_pshSubID) = 0;
  virtual HRESULT GetVersion_COM(short* u_pshVersion) = 0;
  virtual HRESULT GetLength_COM(std::uint64_t* u_pui64Length) = 0;
  virtual HRESULT GetTagLength_COM(unsigned int* u_puiTagLength) = 0;
  virtual HRESULT SaveTagObj_COM(CBinFileArchiver* u_pArchiver, _EVersionToSave u_eVersion) = 0;
  virtual HRESULT LoadTagObj_COM(CBinFileArchiver* u_pArchiver) = 0;
  virtual HRESULT GetDeepSavedBytes_COM(std::uint64_t* u_pui64Bytes, _EVersionToSave u_eVersion) = 0;
  virtual HRESULT LoadTagObjFrom_COM(CBinFileArchiver* u_pArchiver, std::uint64_t u_ui64Position) = 0;
  virtual HRESULT SaveTagObjAt_COM(CBinFileArchiver* u_pArchiver, std::uint64_t u_ui64Position,
                                   _EVersionToSave u_eVersion) = 0;
  virtual HRESULT LookFor_COM(CBinFileArchiver* u_pArchiver, char u_chPositionBeforeTag) = 0;
  virtual HRESULT LookFor_COM_NonThreadSafe(CBinFileArchiver* u_pArchiver, char u_chPositionBeforeTag) = 0;
  virtual HRESULT LookForAndLoad_COM(CBinFileArchiver* u_pArchiver, short u_shMainID, short u_shSubID,
                                     short u_shVersion) = 0;
  virtual HRESULT LookForAndLoad_COM_NonThreadSafe(CBinFileArchiver* u_pArchiver, short u_shMainID, short u_shSubID,
                                                   short u_shVersion) = 0;
  virtual HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* u_pArchiver, _EVersionToSave u_eVersion) = 0;
  virtual HRESULT LoadTagObj_COM_NonThreadSafe(CBinFileArchiver* u_pArchiver) = 0;
  // Writes the record header only.
  virtual HRESULT SaveTag_COM(CBinFileArchiver* u_pArchiver) = 0;
  virtual HRESULT FastLoadTagObj_COM(CBinFileArchiver* u_pArchiver) = 0;
  // Writes the object's XML elements when its (main id, sub id) is among the ids.
  virtual HRESULT ExtractAsTagXML_COM(CXMLFileArchiver* u_pArchiver, unsigned short u_usCount, _XMLTagID* u_pIDs) = 0;
};
