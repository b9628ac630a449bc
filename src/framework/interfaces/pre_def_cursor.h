#pragma once
// The predefined paint-cursor store (tag main id 22384, sub id 0): the user's named
// categories of stored cursors, each cursor the eleven brush parameters and a square
// preview of 32-bit values. Saved and loaded through its ITagObject.
//
// A cursor index beyond its category's count, or a category index beyond the number of
// categories, is no error for a reader: it answers S_FALSE with the default (roundness 100,
// cursor type BodyType_Ellipse, everything else 0, an empty name). A writer given a
// category beyond the count records error 5 and answers E_FAIL; given a cursor beyond the
// count it answers S_FALSE and changes nothing.
#include <QString>

#include "framework/interfaces/paint_cursor_types.h"
#include "platform/unknown.h"

struct IPreDefCursor : IUnknown {
  VEYRA_INTERFACE(IPreDefCursor, IUnknown, "{EFF33A7D-8B92-4575-9F14-A4382F2A0047}")
  virtual HRESULT GetNrOfCategories(unsigned int* u_puiCount) = 0;
  virtual HRESULT GetCategoryNames(unsigned int u_uiCategory, QString* u_pName) = 0;
  virtual HRESULT GetNrOfSavedCursors(unsigned int u_uiCategory, unsigned int* u_puiCount) = 0;
  virtual HRESULT AddCategory(const QString& u_Name) = 0;
  // With no categories S_OK and nothing changes.
  virtual HRESULT RemoveCategory(unsigned int u_uiCategory) = 0;
  virtual HRESULT RenameCategory(unsigned int u_uiCategory, const QString& u_Name) = 0;
  // A mode above SortCursor_ByGraduation leaves the order.
  virtual HRESULT SortCategory(unsigned int u_uiCategory, _ESortCursor u_eMode) = 0;
  // Inserts before u_inPosition, or appends when it is negative or not below the count. The
  // overview is side × side values read from u_puiOverview. Note the order: the width factor
  // comes before the pressure factor.
  virtual HRESULT InsertCursor(unsigned int u_uiCategory, int u_inPosition, _EBodyType u_eCursorType,
                               _ESoftType u_eSoftType, unsigned int u_uiDiameter, unsigned int u_uiRoundness,
                               double u_dbAngle, unsigned int u_uiCenterSize, unsigned int u_uiCenterTone,
                               unsigned int u_uiBorderTone, unsigned int u_uiWidthF, unsigned int u_uiPressF,
                               unsigned int u_uiRandomF, const unsigned int* u_puiOverview, unsigned int u_uiSide) = 0;
  // The cursor ends at index `to`; nothing when either index is beyond the count.
  virtual HRESULT MoveCursor(unsigned int u_uiCategory, unsigned int u_uiFrom, unsigned int u_uiTo) = 0;
  virtual HRESULT RemoveCursor(unsigned int u_uiCategory, unsigned int u_uiCursor) = 0;
  virtual HRESULT RemoveAllCursor(unsigned int u_uiCategory) = 0;
  virtual HRESULT SetDiameter(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) = 0;
  virtual HRESULT SetRoundness(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) = 0;
  virtual HRESULT SetAngle(unsigned int u_uiCategory, unsigned int u_uiCursor, double u_dbValue) = 0;
  virtual HRESULT SetCursorType(unsigned int u_uiCategory, unsigned int u_uiCursor, _EBodyType u_eValue) = 0;
  virtual HRESULT SetSoftType(unsigned int u_uiCategory, unsigned int u_uiCursor, _ESoftType u_eValue) = 0;
  virtual HRESULT SetWidthF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) = 0;
  virtual HRESULT SetPressF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) = 0;
  virtual HRESULT SetCenterTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) = 0;
  virtual HRESULT SetBorderTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) = 0;
  virtual HRESULT SetCenterSize(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) = 0;
  virtual HRESULT SetRandomF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) = 0;
  virtual HRESULT SetOverview(unsigned int u_uiCategory, unsigned int u_uiCursor, const unsigned int* u_puiOverview,
                              unsigned int u_uiSide) = 0;
  virtual HRESULT GetDiameter(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetRoundness(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetAngle(unsigned int u_uiCategory, unsigned int u_uiCursor, double* u_pdbValue) = 0;
  virtual HRESULT GetCursorType(unsigned int u_uiCategory, unsigned int u_uiCursor, _EBodyType* u_peValue) = 0;
  virtual HRESULT GetSoftType(unsigned int u_uiCategory, unsigned int u_uiCursor, _ESoftType* u_peValue) = 0;
  virtual HRESULT GetWidthF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetPressF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetCenterTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetBorderTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetCenterSize(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  virtual HRESULT GetRandomF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) = 0;
  // *u_puiBytes = 4 × side² and a copy from CoTaskMemAlloc (null for 0 bytes) that the
  // caller frees with CoTaskMemFree.
  virtual HRESULT GetOverview(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiBytes,
                              unsigned int** u_ppuiOverview) = 0;
};

constexpr CLSID CLSID_PreDefCursor = GUID::parse("{A45DE750-BE6E-4055-BBA1-237C0B32BE15}");
