#pragma once
// What the application offers the command system of its open design documents and of its
// hidden designs (designs opened for commands and shown in no document, each with a use
// count). The application creates one object for the process and registers its class, whose
// factory hands out that object; a process without the application has no such class, and
// whoever needs it answers an error.
//
// Plug-ins reach these operations from their worker threads as well: the object guards its
// lists itself.
#include <QString>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/raw_data.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;

inline constexpr CLSID CLSID_VeyraAppItf = GUID::parse("{CE63849B-B1A5-44F0-A1F1-A61297AA2637}");

struct IVeyraAppItf : IUnknown {
  VEYRA_INTERFACE(IVeyraAppItf, IUnknown, "{FE676516-9A3E-435B-A9F3-966F7B5F4565}")
  // Open design documents plus hidden designs.
  virtual HRESULT GetNrOfOpenPatternDocsOrHiddenPattern(unsigned int* u_puiCount) = 0;
  // The design of open document i, or for larger i hidden design i minus the number of
  // documents, whose use count is raised by one; null out of range.
  virtual HRESULT GetPatternOfOpenDocOrHiddenPattern(unsigned int u_uiIndex, IPattern** u_ppPattern) = 0;
  // The open document's design for the path, else a design from or opened into the hidden list.
  virtual HRESULT OpenOrGetPatternFromDocOrList(const QString& u_bstrPath, _EPatternAccess u_eAccess,
                                                _ELoadModelMode u_eLoadMode, IPattern** u_ppPattern) = 0;
  // An additional design of a command: a hidden design with the same path gets its use count
  // raised, otherwise the file is opened into the hidden list (".ziz" files only, 4169;
  // access read-write or read only, 6).
  virtual HRESULT OpenOrGetAdditionalPattern(const QString& u_bstrPath, _EPatternAccess u_eAccess,
                                             _ELoadModelMode u_eLoadMode, IPattern** u_ppPattern) = 0;
  // Lowers the use count of a hidden design and takes it out of the list below 1;
  // u_pboRemoved tells whether that happened (false for a design that is not hidden).
  virtual HRESULT ReleaseHiddenPattern(IPattern* u_pPattern, char* u_pboRemoved) = 0;
  // The design of the open document with that path; null when none.
  virtual HRESULT GetPatternOfOpenDocs(const QString& u_bstrPath, IPattern** u_ppPattern) = 0;
};
