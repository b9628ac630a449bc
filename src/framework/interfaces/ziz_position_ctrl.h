#pragma once
// The layout positioning control: designs laid out on the material of one production run,
// each a rectangle in millimetres (X from the area's left edge, Y up from its lower edge) with
// a thumbnail of one screen. A host dialog sets the area, margins and options here and
// follows the user's edits through the notifications the control sends to its parent
// widget as ControlMessageEvents (numbers below). Every member answers S_OK; object indexes
// outside the list are ignored.
#include <QString>

#include "framework/interfaces/output_modes.h"
#include "framework/interfaces/screen_info_types.h"
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_ZizPositionCtrl = GUID::parse("{F9A3E237-A4B0-4F08-B266-E5DB4615F3D7}");

// Notifications to the parent: w = wParam, l = lParam.
inline constexpr int LPN_OBJECTADDED = 2029;       // w: the new index; the parent's result goes back to the adder
inline constexpr int LPN_OBJECTREMOVED = 2030;     // w: the index
inline constexpr int LPN_SELCHANGED = 2031;        // w: the new CurSel
inline constexpr int LPN_GEOMETRYCHANGED = 2032;   // w: the index the user moved or sized
inline constexpr int LPN_OBJECTDUPLICATED = 2034;  // w: the copy, l: the source
inline constexpr int LPN_REPAINT = 2035;           // to the control: repaint
inline constexpr int LPN_ROWMOVE = 2037;           // w: the index, l: a LayoutRowMove*
inline constexpr int LPN_MENUCOMMAND = 2038;       // w: CurSel, l: the command 0..5
inline constexpr int LPN_BUSY = 2039;              // w: 0 before adding, 1 after

// The record of LPN_ROWMOVE, valid during the send only.
#pragma pack(push, 1)
struct LayoutRowMove {
  double dbPosMM;     // the insertion X
  char boBeside = 0;  // 1: at a neighbour's edge
};
#pragma pack(pop)

struct IPattern;

struct IZizPositionCtrl : IUnknown {
  VEYRA_INTERFACE(IZizPositionCtrl, IUnknown, "{13A4D528-1D6D-41F7-8E79-70A988AA1AFA}")
  virtual HRESULT get_FetchMode(long* pVal) = 0;
  virtual HRESULT put_FetchMode(long newVal) = 0;
  virtual HRESULT get_Overlapping(long* pVal) = 0;   // always 0
  virtual HRESULT put_Overlapping(long newVal) = 0;  // no effect
  virtual HRESULT get_Zoom(double* pVal) = 0;
  virtual HRESULT put_Zoom(double newVal) = 0;
  virtual HRESULT get_AlignInRow(long* pVal) = 0;
  virtual HRESULT put_AlignInRow(long newVal) = 0;
  // Sizes and resolutions must be positive numbers (E_INVALIDARG otherwise, nothing changed).
  virtual HRESULT SetArea(double dbWidth, double dbHeight, double dbResX, double dbResY) = 0;
  virtual HRESULT SetRes(double dbResX, double dbResY) = 0;
  virtual HRESULT SetPattern(int* pPattern) = 0;  // no effect
  virtual HRESULT SetScreenNr(int u_iuObjNr, int u_uiScreenNr) = 0;
  virtual HRESULT SetGeometry(int u_iuObjNr, double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight,
                              double u_dbOffsetX, double u_dbOffsetY) = 0;
  // Positive repeat sizes only (E_INVALIDARG otherwise).
  virtual HRESULT SetRepeat(int u_iuObjNr, double u_dbWidth, double u_dbHeight, double u_dbDrop) = 0;
  virtual HRESULT GetGeometry(int u_uiObjNr, double* u_pdbStartX, double* u_pdbStartY, double* u_pdbWidth,
                              double* u_pdbHeight, double* u_pdbOffsetX, double* u_pdbOffsetY) = 0;
  virtual HRESULT GetNrOfObjects(int* pNr) = 0;
  virtual HRESULT get_CurSel(short* pVal) = 0;
  virtual HRESULT put_CurSel(short newVal) = 0;
  virtual HRESULT DeleteObject(short u_shIndex) = 0;
  // The object's design (a new reference) and screen.
  virtual HRESULT GetDetail(short u_shObject, IUnknown** u_ppPattern, short* u_shScreen) = 0;
  virtual HRESULT get_ResX(double* pVal) = 0;
  virtual HRESULT put_ResX(double newVal) = 0;
  virtual HRESULT get_ResY(double* pVal) = 0;
  virtual HRESULT put_ResY(double newVal) = 0;
  virtual HRESULT EnableWindow(long u_boEnable) = 0;
  virtual HRESULT Update(int u_inObjNr) = 0;
  virtual HRESULT LockObject(int u_inObjNr) = 0;
  virtual HRESULT UnlockObject(int u_inObjNr) = 0;
  virtual HRESULT UnlockAllObjects() = 0;
  virtual HRESULT SetLeftOffset(double u_dbMM) = 0;
  virtual HRESULT SetRightOffset(double u_dbMM) = 0;
  virtual HRESULT SetTopOffset(double u_dbMM) = 0;
  virtual HRESULT SetBottomOffset(double u_dbMM) = 0;
  virtual HRESULT GetLeftOffset(double* u_pdbMM) = 0;
  virtual HRESULT GetRightOffset(double* u_pdbMM) = 0;
  virtual HRESULT GetTopOffset(double* u_pdbMM) = 0;
  virtual HRESULT GetBottomOffset(double* u_pdbMM) = 0;
  virtual HRESULT MarkObjectConflicting(short u_usNr, long boVal) = 0;
  virtual HRESULT SetProgressLinePos(double u_dbPosMM) = 0;  // -1.0 hides the line
  virtual HRESULT GetProgressLinePos(double* u_pdbPosMM) = 0;
  virtual HRESULT SetText(const QString& u_bstrText) = 0;
  virtual HRESULT OpenFolderDlg() = 0;
  virtual HRESULT SetEngravingMode(int u_inObjNr, _EEngravingMode u_eMode) = 0;
  virtual HRESULT SetWarningRect(double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight) = 0;
  virtual HRESULT ResetWarningRect() = 0;
  virtual HRESULT AddingFilesAllowed(long u_bAllowed) = 0;
  virtual HRESULT DeleteAllSelections() = 0;  // no effect
  virtual HRESULT SetProductionPreProcessing(int u_inObjNr, _EProductionPreProcessing u_eValue) = 0;
  virtual HRESULT SetProgressHeadWidth(double u_dbWidthMM) = 0;
  virtual HRESULT AddValidAreaToCanvas(double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight,
                                       long* u_pboSuccess) = 0;
  virtual HRESULT RemoveValidAreaFromCanvas(int u_uiIndex) = 0;
  virtual HRESULT RemoveAllValidAreasFromCanvas() = 0;
  virtual HRESULT ModifyValidAreaOfCanvas(int u_uiIndex, double u_dbStartX, double u_dbStartY, double u_dbWidth,
                                          double u_dbHeight, long* u_pboSuccess) = 0;
  virtual HRESULT SetUseAlignment(long u_boUseAlignment, long u_boUseRightAlignment) = 0;
};
