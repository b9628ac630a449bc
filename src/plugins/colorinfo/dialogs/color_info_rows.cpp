/*
 * Makes the mask and colorway rows of the item list and finds the colorway rows again later. The
 * two makers hand back a row that the caller puts in the list. The other functions walk the list
 * position by position through colorwayRow, which gives null for rows of another kind, so a null
 * list or one filled with mask rows is left unchanged. Nothing is remembered between calls; the
 * list is asked anew each time.
 */
#include "color_info_rows_p.h"

#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/rollshelf_items.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/item_factories.h"

namespace veyra::colorinfo::rows {

namespace {

constexpr unsigned kMaskHeight = 70, kColorwayHeight = 60;

// The colorway row at list position i, null past the end or for another row.
ComPtr<IColorwayItem> colorwayRow(controls::harrowgate::CHarrowgateCtrl* list, long i) {
  ComPtr<IScrollContainerItem> row;
  ComPtr<IColorwayItem> colorway;
  if (list && SUCCEEDED(list->GetItem(unsigned(i), row.ReleaseAndGetAddressOf())) && row)
    queryInterface(row.Get(), colorway.ReleaseAndGetAddressOf());
  return colorway;
}

long rowCount(controls::harrowgate::CHarrowgateCtrl* list) {
  long n = 0;
  if (list) list->GetNrOfItems(&n);
  return n;
}

}  // namespace

ComPtr<IScrollContainerItem> makeMaskRow(QWidget* parent, IPattern* design, int mask) {
  // Stays -1 when there is no design or it gives no mask information; the row is made all the
  // same.
  short model = -1;
  ComPtr<IMaskInfo> info;
  if (design && SUCCEEDED(design->GetMaskInfo(info.ReleaseAndGetAddressOf())) && info)
    info->GetImageModelPosition(static_cast<unsigned short>(mask), &model);
  return ComPtr<IScrollContainerItem>(
      items::CreateMaskItem(kMaskHeight, parent, model, 0, design, static_cast<short>(mask), 1));
}

ComPtr<IScrollContainerItem> makeColorwayRow(QWidget* parent, IPattern* design, unsigned short colorway) {
  return ComPtr<IScrollContainerItem>(items::CreateColorwayItem(kColorwayHeight, parent, design, colorway, 1));
}

void markCurrentColorway(controls::harrowgate::CHarrowgateCtrl* list, unsigned short colorway) {
  for (long i = 0, n = rowCount(list); i < n; ++i)
    if (ComPtr<IColorwayItem> row = colorwayRow(list, i)) {
      unsigned short nr = 0;
      row->GetColorwayNr(&nr);
      row->SetSelected(nr == colorway);
    }
}

void refreshColorwayRow(controls::harrowgate::CHarrowgateCtrl* list, unsigned short colorway) {
  for (long i = 0, n = rowCount(list); i < n; ++i)
    if (ComPtr<IColorwayItem> row = colorwayRow(list, i)) {
      unsigned short nr = 0;
      row->GetColorwayNr(&nr);
      if (nr == colorway) row->Update();
    }
}

// Position and number are taken as equal, so the removed row must already be out of the list. With
// colorway 2 of 5 deleted, from is 2 and count is 4: the rows now at positions 2 and 3 still carry
// 3 and 4 and are set to 2 and 3.
void renumberColorwayRows(controls::harrowgate::CHarrowgateCtrl* list, unsigned short from, unsigned short count) {
  for (unsigned short c = from; c < count; ++c)
    if (ComPtr<IColorwayItem> row = colorwayRow(list, c)) {
      row->SetColorwayNr(c);
      row->Update();
    }
}

}  // namespace veyra::colorinfo::rows
