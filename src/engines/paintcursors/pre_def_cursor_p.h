#pragma once
// The predefined cursor store: the user's categories of cursors, as one tag (22384/0) with
// its categories and their cursors following it in the file. A load builds the categories
// aside and takes them only when the whole file has been read.
#include <mutex>
#include <vector>

#include "cursor_records_p.h"
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "platform/com_object.h"

namespace veyra::paintcursors {

class CPreDefCursor : public ComObject<CPreDefCursor, IPreDefCursor, CQVErrorImpl, CTagObjectFrame<CPreDefCursor>> {
 public:
  static constexpr short kSubID = 0;

  CPreDefCursor() : ComObject(kCursorMainID, kSubID, kCursorVersion) {}

  HRESULT GetNrOfCategories(unsigned int* u_puiCount) override;
  HRESULT GetCategoryNames(unsigned int u_uiCategory, QString* u_pName) override;
  HRESULT GetNrOfSavedCursors(unsigned int u_uiCategory, unsigned int* u_puiCount) override;
  HRESULT AddCategory(const QString& u_Name) override;
  HRESULT RemoveCategory(unsigned int u_uiCategory) override;
  HRESULT RenameCategory(unsigned int u_uiCategory, const QString& u_Name) override;
  HRESULT SortCategory(unsigned int u_uiCategory, _ESortCursor u_eMode) override;
  HRESULT InsertCursor(unsigned int u_uiCategory, int u_inPosition, _EBodyType u_eCursorType, _ESoftType u_eSoftType,
                       unsigned int u_uiDiameter, unsigned int u_uiRoundness, double u_dbAngle,
                       unsigned int u_uiCenterSize, unsigned int u_uiCenterTone, unsigned int u_uiBorderTone,
                       unsigned int u_uiWidthF, unsigned int u_uiPressF, unsigned int u_uiRandomF,
                       const unsigned int* u_puiOverview, unsigned int u_uiSide) override;
  HRESULT MoveCursor(unsigned int u_uiCategory, unsigned int u_uiFrom, unsigned int u_uiTo) override;
  HRESULT RemoveCursor(unsigned int u_uiCategory, unsigned int u_uiCursor) override;
  HRESULT RemoveAllCursor(unsigned int u_uiCategory) override;
  HRESULT SetDiameter(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) override;
  HRESULT SetRoundness(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) override;
  HRESULT SetAngle(unsigned int u_uiCategory, unsigned int u_uiCursor, double u_dbValue) override;
  HRESULT SetCursorType(unsigned int u_uiCategory, unsigned int u_uiCursor, _EBodyType u_eValue) override;
  HRESULT SetSoftType(unsigned int u_uiCategory, unsigned int u_uiCursor, _ESoftType u_eValue) override;
  HRESULT SetWidthF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) override;
  HRESULT SetPressF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) override;
  HRESULT SetCenterTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) override;
  HRESULT SetBorderTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) override;
  HRESULT SetCenterSize(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) override;
  HRESULT SetRandomF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int u_uiValue) override;
  HRESULT SetOverview(unsigned int u_uiCategory, unsigned int u_uiCursor, const unsigned int* u_puiOverview,
                      unsigned int u_uiSide) override;
  HRESULT GetDiameter(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) override;
  HRESULT GetRoundness(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) override;
  HRESULT GetAngle(unsigned int u_uiCategory, unsigned int u_uiCursor, double* u_pdbValue) override;
  HRESULT GetCursorType(unsigned int u_uiCategory, unsigned int u_uiCursor, _EBodyType* u_peValue) override;
  HRESULT GetSoftType(unsigned int u_uiCategory, unsigned int u_uiCursor, _ESoftType* u_peValue) override;
  HRESULT GetWidthF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) override;
  HRESULT GetPressF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) override;
  HRESULT GetCenterTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) override;
  HRESULT GetBorderTone(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) override;
  HRESULT GetCenterSize(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) override;
  HRESULT GetRandomF(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiValue) override;
  HRESULT GetOverview(unsigned int u_uiCategory, unsigned int u_uiCursor, unsigned int* u_puiBytes,
                      unsigned int** u_ppuiOverview) override;

  // The store's tag, then its categories each followed by its cursors.
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override;

  std::uint64_t GetDeepSavedBytes() override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;

 private:
  void saveCategories(CBinFileArchiver* a, _EVersionToSave v);
  // The category for a change: error 5 when the index is beyond the count.
  CCursorCategory& category(unsigned int index, int line);
  template <class Body>
  HRESULT guarded(int line, Body&& body) noexcept;
  // Stores a value into one cursor: S_FALSE and nothing when the cursor is beyond the count.
  template <class T>
  HRESULT write(unsigned int cat, unsigned int cursor, T CCursorParameter::*field, T value, int line);
  // Reads one value: S_FALSE and the default when the category or cursor is beyond its count.
  template <class T>
  HRESULT read(unsigned int cat, unsigned int cursor, T CCursorParameter::*field, T* out, T fallback);
  // The cursor, or null when either index is beyond its count.
  const CCursorParameter* find(unsigned int cat, unsigned int cursor) const;

  mutable std::recursive_mutex lock_;
  std::vector<CCursorCategory> categories_;
};

}  // namespace veyra::paintcursors
