#pragma once
// The own interfaces of the two-dimensional list's cells and header entries (beside I2DItem
// and I2DListHeaderItem of scroll_items.h), reached by QueryInterface on the cell. Like the
// cells they are not counted.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;
struct IVectorGrpList;

// A header entry that shows one screen of a design as a strip of its shades.
struct I2DListHeaderItem_Model : IUnknown {
  VEYRA_INTERFACE(I2DListHeaderItem_Model, IUnknown, "{89A642E4-0E93-4C57-AF01-27604D4F1736}")
  // The design with a reference; E_POINTER for a null out pointer.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  virtual HRESULT GetModelNr(unsigned short* u_pusPackage, unsigned short* u_pusModel) = 0;
  // Reads the screen's number and name again; the strip is kept until the size changes.
  virtual HRESULT SetModelNr(unsigned short u_usPackage, unsigned short u_usModel) = 0;
};

// A cell that stands for one shade of a screen of its owner design.
struct ICombine2DItem : IUnknown {
  VEYRA_INTERFACE(ICombine2DItem, IUnknown, "{5BA6926D-270B-4102-936E-F369365F16A9}")
  // The design shown, with a reference (null and S_OK for none).
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  virtual HRESULT GetModelNr(unsigned short* u_pusPackage, unsigned short* u_pusModel) = 0;
  virtual HRESULT SetModelNr(unsigned short u_usPackage, unsigned short u_usModel) = 0;
  // Null clears.
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  virtual HRESULT GetShadeNr(unsigned short* u_pusShade) = 0;
  virtual HRESULT SetShadeNr(unsigned short u_usShade) = 0;
};

// A cell with a paint cursor's picture and caption.
struct ICursor2DItem : IUnknown {
  VEYRA_INTERFACE(ICursor2DItem, IUnknown, "{2B5A8FEC-740E-4E09-97DB-E98967F35F95}")
  virtual HRESULT SetIndex(unsigned short u_usIndex) = 0;
  virtual HRESULT GetIndex(unsigned short* u_pusIndex) = 0;
  virtual HRESULT SetCategory(unsigned int u_uiCategory) = 0;
  virtual HRESULT GetCategory(unsigned int* u_puiCategory) = 0;
  // Copies width × height colours (0x00BBGGRR, row after row) and the caption; the cell
  // becomes (width + 6) × (height + 13). E_POINTER for no buffer with a size, E_INVALIDARG
  // for a side above 4096; the old picture is kept then.
  virtual HRESULT SetBitmapFromBuffer(const int* u_pBuffer, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                      const QString& u_caption) = 0;
};

// A cell of the vector information: one group of the group tree, or one vector object.
struct IVectorList2DItem : IUnknown {
  VEYRA_INTERFACE(IVectorList2DItem, IUnknown, "{CEDD4ACE-8693-4906-A413-9884824A8942}")
  virtual HRESULT SetIndex(unsigned int u_uiIndex) = 0;
  // The object index; 0xFFFFFFFF for a group cell.
  virtual HRESULT GetIndex(unsigned int* u_puiIndex) = 0;
  virtual HRESULT SetSelected(char u_cSelected) = 0;
  virtual HRESULT GetSelected(char* u_pcSelected) = 0;
  // Group cells: writes the fold state into the group list and tells the owner (1609).
  virtual HRESULT SetExpanded(char u_cExpanded) = 0;
  virtual HRESULT GetExpanded(char* u_pcExpanded) = 0;
  // A group cell's first and last object; 0xFFFFFFFF twice otherwise.
  virtual HRESULT GetStartEndForGroup(unsigned int* u_puiStart, unsigned int* u_puiEnd) = 0;
  // A group cell: its group list (a reference) and index; an object cell: null and its object.
  virtual HRESULT GetFocusInfo(IVectorGrpList** u_ppList, unsigned int* u_puiIndex) = 0;
};
