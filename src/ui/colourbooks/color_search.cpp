/*
 * Answers two queries from the published colour-set database, or from the set given to
 * SetColorSet: the list of colour books, and the colours of the first book in that list. Both pass
 * the caller's output arguments on to the database, so count and list come from the same call.
 */
#include "color_search.h"

#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::swatchery {

VEYRA_REGISTER_CLASS(CColorSearch, "{364D421D-2E3E-436D-9B1E-9757725F094F}", "Swatchery.ColorSearch.1",
                     "Swatchery.ColorSearch", "ColorSearch Class")

HRESULT CColorSearch::finalConstruct() {
  DllGetColorSet(colorSet_.ReleaseAndGetAddressOf());
  return colorSet_ ? S_OK : E_FAIL;
}

HRESULT CColorSearch::SetColorSet(IColorSet* pColorSet) {
  colorSet_ = pColorSet;
  return S_OK;
}

HRESULT CColorSearch::GetAvailableColorBooks(int* pintSize, QList<_structColorSet>* pSets) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pintSize);
  VEYRA_REQUIRE_OUT(pSets);
  VEYRA_CHECK(colorSet_->GetColorSetList(QStringLiteral("%"), ColorSetType_Book, pintSize, pSets), colorSet_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSearch::GetSearchColors(int* pintSize, QList<_structColor>* pColors) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pintSize);
  VEYRA_REQUIRE_OUT(pColors);
  *pintSize = 0;
  // Count and list are emptied first, so without any colour book the caller gets zero, an empty
  // list and S_OK.
  pColors->clear();
  int count = 0;
  QList<_structColorSet> books;
  VEYRA_CHECK(colorSet_->GetColorSetList(QStringLiteral("%"), ColorSetType_Book, &count, &books), colorSet_.Get());
  if (books.isEmpty()) return S_OK;
  // The first book is the one the database lists first; nothing is sorted here.
  VEYRA_CHECK(colorSet_->LoadColors(books.front().bstrColorSetName, ColorSetType_Book, QStringLiteral("%"), pintSize,
                                    pColors, ColorSetSortOrder_Sequence),
              colorSet_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::swatchery
