#pragma once
// Parameter and undo/redo storage of a running command, and what the storage object asks
// of the command manager. Plug-ins fire IParameterStorage and IUndoRedoStorage through
// their connection points; the storage object reads and writes the command's scratch
// archives, which the command manager owns.
#include <QString>

#include "framework/interfaces/cmd_handle.h"
#include "platform/unknown.h"

class CBinFileArchiver;
struct IMemMappedFile;
struct IPattern;

// Values a command saves while its dialog runs and loads again in its job, one after the
// other at the archive's position. A long is the 4-byte field of the stored form.
struct IParameterStorage : IUnknown {
  VEYRA_INTERFACE(IParameterStorage, IUnknown, "{B6151301-82FA-11D3-8209-00508B03223A}")
  virtual HRESULT SaveBool(_CmdHandle* u_pCmdHandle, char u_boValue) = 0;
  virtual HRESULT SaveShort(_CmdHandle* u_pCmdHandle, short u_shValue) = 0;
  virtual HRESULT SaveLong(_CmdHandle* u_pCmdHandle, int u_lValue) = 0;
  virtual HRESULT SaveLongLong(_CmdHandle* u_pCmdHandle, long long u_llValue) = 0;
  virtual HRESULT SaveFloat(_CmdHandle* u_pCmdHandle, float u_flValue) = 0;
  virtual HRESULT SaveDouble(_CmdHandle* u_pCmdHandle, double u_dblValue) = 0;
  virtual HRESULT SaveString(_CmdHandle* u_pCmdHandle, const QString& u_bstrValue) = 0;
  virtual HRESULT SaveBuffer(_CmdHandle* u_pCmdHandle, const char* u_pchData, unsigned int u_uiSize) = 0;
  virtual HRESULT LoadBool(_CmdHandle* u_pCmdHandle, char* u_pboValue) = 0;
  virtual HRESULT LoadShort(_CmdHandle* u_pCmdHandle, short* u_pshValue) = 0;
  virtual HRESULT LoadLong(_CmdHandle* u_pCmdHandle, int* u_plValue) = 0;
  virtual HRESULT LoadLongLong(_CmdHandle* u_pCmdHandle, long long* u_pllValue) = 0;
  virtual HRESULT LoadFloat(_CmdHandle* u_pCmdHandle, float* u_pflValue) = 0;
  virtual HRESULT LoadDouble(_CmdHandle* u_pCmdHandle, double* u_pdblValue) = 0;
  virtual HRESULT LoadString(_CmdHandle* u_pCmdHandle, QString* u_pbstrValue) = 0;
  // The buffer comes from CoTaskMemAlloc (none for size 0); the caller frees it.
  virtual HRESULT LoadBuffer(_CmdHandle* u_pCmdHandle, char** u_ppchBuffer, unsigned int* u_puiSize) = 0;
  virtual HRESULT Rewind(_CmdHandle* u_pCmdHandle) = 0;
};

// Tagged blocks of design data, tag objects and buffers saved before a command changes the
// design (undo, flag 1) and after it was taken back (redo, flag 0).
struct IUndoRedoStorage : IUnknown {
  VEYRA_INTERFACE(IUndoRedoStorage, IUnknown, "{B6151302-82FA-11D3-8209-00508B03223A}")
  virtual HRESULT CopyBlockToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned short u_ushPackage,
                                     unsigned short u_ushModel, int u_inStartX, int u_inStartY, unsigned int u_uiWidth,
                                     unsigned int u_uiHeight) = 0;
  virtual HRESULT CopySameRedoBlocksToStorageAsUndoBlocksAreStored(_CmdHandle* u_pCmdHandle) = 0;
  virtual HRESULT CopyBlocksFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo) = 0;
  virtual HRESULT CopyTagObjToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IUnknown* u_pTagObj) = 0;
  virtual HRESULT CopyTagObjFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IUnknown* u_pTagObj) = 0;
  virtual HRESULT CopyBufferToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned int u_uiBufferID,
                                      const char* u_pchData, unsigned int u_uiSize) = 0;
  // The buffer comes from CoTaskMemAlloc (none for size 0); none stored: null and size 0.
  virtual HRESULT CopyBufferFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned int u_uiBufferID,
                                        char** u_ppchBuffer, unsigned int* u_puiSize) = 0;
  virtual HRESULT CopyMMBlockToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned short u_ushPackage,
                                       unsigned short u_ushModel, int u_inStartX, int u_inStartY,
                                       unsigned int u_uiWidth, unsigned int u_uiHeight, IMemMappedFile* u_pMMFile) = 0;
  virtual HRESULT CopyMMBlocksFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IMemMappedFile* u_pMMFile) = 0;
};

// The command manager's services for the storage object, on the user-interface thread.
// The archives are counted: the caller receives a reference (null when the command is
// unknown) and releases it. The object also answers IObserving.
struct ICommandMgrStorageAccess : IUnknown {
  VEYRA_INTERFACE(ICommandMgrStorageAccess, IUnknown, "{3F6A1C52-8D07-4E9B-B2A4-6C5E0D19F7A3}")
  // The job's parameter archive, else the open command's.
  virtual HRESULT GetParameterArchive(unsigned int u_uiCmdID, CBinFileArchiver** u_ppArchive) = 0;
  // The vector command's undo archive, else the job's, else the open command's.
  virtual HRESULT GetUndoStorageArchive(unsigned int u_uiCmdID, CBinFileArchiver** u_ppArchive) = 0;
  // The design the handle's file id names; null when the command is unknown.
  virtual HRESULT GetPatternOfCmd(_CmdHandle* u_pCmdHandle, IPattern** u_ppPattern) = 0;
};

// How the module manager and the command manager drive the storage object.
struct IStorageAdmin : IUnknown {
  VEYRA_INTERFACE(IStorageAdmin, IUnknown, "{8B2E4D71-5A93-4C0F-9E16-D4A7C3B8E052}")
  // Keeps the command manager (not counted) and observes it; it must answer IObserving.
  virtual HRESULT Init(ICommandMgrStorageAccess* u_pCmdMgr) = 0;
  // Drops the cached archives when they belong to the command id.
  virtual HRESULT ForgetCmd(unsigned int u_uiCmdID) = 0;
};

// The storage object (Tamblin).
constexpr CLSID CLSID_Storage = GUID::parse("{01B9E9EF-0C61-11D4-8258-00508B03223A}");
