#pragma once
// The two-dimensional list of the dialogs: cell items (I2DItem, scroll_items.h) in a grid of
// equal cells, row by row, with optional column and row header bars (I2DListHeaderItem). A
// fixed pool of cell widgets shows the visible items however many there are. Hosts create it
// by class id and hear it through the control's events (CVeyra2DListCtrl).
#include "framework/interfaces/scroll_items.h"
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_Veyra2DListCtrl = GUID::parse("{8DE357F2-45B3-4F92-BAE3-163652430A0D}");

// Messages of the cells to the list (ControlMessageEvent numbers; wParam the item position).
namespace veyra::grid_msg {
inline constexpr int CellLButton = 1234;
inline constexpr int CellRButton = 1235;
inline constexpr int CellDragStart = 1236;
inline constexpr int CellDragEnd = 1237;
inline constexpr int CellDropped = 1238;  // sent
}  // namespace veyra::grid_msg

struct IVeyra2DListCtrl : IUnknown {
  VEYRA_INTERFACE(IVeyra2DListCtrl, IUnknown, "{89A0247B-1F46-407C-887D-795F02F2D4BF}")
  // Below 1 refused (E_INVALIDARG), the old value kept.
  virtual HRESULT get_Columns(short* u_psh) = 0;
  virtual HRESULT put_Columns(short u_sh) = 0;
  // 0 without items, else the count over the columns rounded up; putting only rearranges.
  virtual HRESULT get_Rows(short* u_psh) = 0;
  virtual HRESULT put_Rows(short u_sh) = 0;
  virtual HRESULT GetNrOfItems(short* u_pshValue) = 0;
  virtual HRESULT GetItemDimension(short* u_pshWidth, short* u_pshHeight) = 0;
  // A side below 1 refused (E_INVALIDARG), the old size kept.
  virtual HRESULT SetItemDimension(short u_shWidth, short u_shHeight) = 0;
};

struct ICustomVeyra2DListCtrl : IUnknown {
  VEYRA_INTERFACE(ICustomVeyra2DListCtrl, IUnknown, "{DC8F640E-8045-43CF-9EDD-CD7E6A800F9C}")
  virtual HRESULT GetNrOfHeaderRowItems(short* u_psh) = 0;
  virtual HRESULT GetNrOfHeaderColumnItems(short* u_psh) = 0;
  // Positions outside the arrays: E_INVALIDARG and null. No reference is added.
  virtual HRESULT GetHeaderColumnItem(unsigned int u_uiPos, I2DListHeaderItem** u_ppItem) = 0;
  virtual HRESULT GetHeaderRowItem(unsigned int u_uiPos, I2DListHeaderItem** u_ppItem) = 0;
  virtual HRESULT GetItem(unsigned int u_uiPos, I2DItem** u_ppItem) = 0;
  // The list counts no references; it ends an item through KillItem.
  virtual HRESULT AddItems(I2DItem** u_ppItem, int u_iSize) = 0;
  // Before u_iWhere (0 to the count).
  virtual HRESULT InsertItem(I2DItem* u_pItem, int u_iWhere) = 0;
  virtual HRESULT DeleteItem(int u_iIndex) = 0;
  virtual HRESULT Clear() = 0;
  // The first selected position, -1 when none.
  virtual HRESULT GetSelection(int* u_pinSelection) = 0;
  virtual HRESULT Select(int u_iIndex) = 0;
  virtual HRESULT ShowColumnHeader(char u_boShow) = 0;
  virtual HRESULT ShowRowHeader(char u_boShow) = 0;
  virtual HRESULT AttachColumnItem(I2DListHeaderItem* u_pItem) = 0;
  virtual HRESULT AttachRowItem(I2DListHeaderItem* u_pItem) = 0;
  // Appends when u_inAt is not below the count.
  virtual HRESULT AttachColumnItemAt(I2DListHeaderItem* u_pItem, unsigned int u_inAt) = 0;
  virtual HRESULT AttachRowItemAt(I2DListHeaderItem* u_pItem, unsigned int u_inAt) = 0;
  virtual HRESULT RemoveColumnItem(int u_iIndex) = 0;
  virtual HRESULT RemoveRowItem(int u_iIndex) = 0;
  virtual HRESULT SetColumnHeaderHeight(int u_iHeight) = 0;
  virtual HRESULT SetRowHeaderWidth(int u_iWidth) = 0;
  virtual HRESULT EnableHHeaderDrag(char u_boEnable) = 0;
  virtual HRESULT EnableVHeaderDrag(char u_boEnable) = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT RemoveAllHeaderColumnItems() = 0;
  virtual HRESULT RemoveAllHeaderRowItems() = 0;
  virtual HRESULT ItemsCanBeDeleted(char u_bo) = 0;
  virtual HRESULT EnableMultiselectMode(char u_bo) = 0;
  virtual HRESULT EnablePostDelete(char u_bo) = 0;
  virtual HRESULT EnableAutoArrange(char u_bo) = 0;
  virtual HRESULT EnableAutoStretching(char u_bo) = 0;
};
