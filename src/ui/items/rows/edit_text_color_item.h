#pragma once
// The edit text colour row: label 1, edit 1, unit 1, label 2, edit 2, unit 2 and a swatch of
// the step's measured colour, which the owner or a click may mark. Confirmed values that
// changed are posted to the owner (1639, 1640: item id, the value truncated); the owner reads
// the exact value back.
#include <array>

#include "edit_row.h"
#include "framework/interfaces/edit_rows.h"
#include "platform/sys_colors.h"

namespace veyra::items {

// Where the parts of a row go, from its sizes: h = height / 2, m = h - 10.
struct EditColourLayout {
  int label1, edit1, unit1, label2, edit2, unit2, swatch, top, bottom, swatchTop;
};
EditColourLayout editColourLayout(unsigned height, unsigned label, unsigned edit, unsigned unit);

class CEditTextColorItem : public CEditRow, public IEditTextColorItem {
 public:
  struct Options {
    QString label1, label2, unit1, unit2;
    unsigned labelWidth = 0, editWidth = 0, unitWidth = 0, swatchWidth = 0;
    int userValue = 0;
    float value1 = 0, min1 = 0, max1 = 100, value2 = 0, min2 = 0, max2 = 100;
  };
  CEditTextColorItem(int height, QWidget* owner, const Options& o);
  ~CEditTextColorItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT SetUserValue(int v) override;
  HRESULT GetUserValue(int* out) override;
  HRESULT SetValue1(float v) override;
  HRESULT GetValue1(float* out) override;
  HRESULT SetMax1(float v) override;
  HRESULT SetMin1(float v) override;
  HRESULT SetValue2(float v) override;
  HRESULT GetValue2(float* out) override;
  HRESULT SetMax2(float v) override;
  HRESULT SetMin2(float v) override;
  HRESULT SetPrevWindow(QWidget* w) override;
  HRESULT SetNextWindow(QWidget* w) override;
  HRESULT FocusNext() override;
  HRESULT FocusPrev() override;
  HRESULT GetEdit1Window(QWidget** out) override;
  HRESULT GetEdit1Window2(QWidget** out) override;
  HRESULT GetEdit2Window(QWidget** out) override;
  HRESULT SetColorXYZ(double x, double y, double z) override;
  HRESULT GetColorXYZ(double* x, double* y, double* z) override;
  HRESULT EnableColorClick(long enable, int unused) override;
  HRESULT SetColorMarked(long marked, long notify) override;
  HRESULT GetColorMarked(long* out) override;
  HRESULT EnableEdit1(long enable) override;
  HRESULT EnableEdit2(long enable) override;

  // For tests: the swatch's place and its colour.
  QRect swatchRect() const;
  COLORREF swatchColour() const;

 protected:
  void onInitItem() override;
  void confirmed(int index) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  HRESULT setValue(int index, float v);
  HRESULT setRange(int index, float v, bool maximum);

  Options o_;
  std::array<float, 2> values_{}, reported_{};
  std::array<double, 3> xyz_{};
  bool clickEnabled_ = false, marked_ = false, initialised_ = false;
  EditColourLayout layout_{};
};

}  // namespace veyra::items
