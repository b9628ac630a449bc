#pragma once
// Two rows of typed values: the flexo calibration's sample (a tone percentage 0–100 and its
// value 0–30000, each confirmed change posted to the owner: 1605, 1604) and the focus
// optimisation row (a numbered label and one decimal value 0 … its maximum, kept for the owner).
#include "edit_row.h"
#include "framework/interfaces/edit_rows.h"

namespace veyra::items {

class CPlintorSampleItem : public CEditRow, public IPlintorSampleItem {
 public:
  CPlintorSampleItem(int height, QWidget* owner, int value, int percentage);
  ~CPlintorSampleItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT SetSampleValue(int v) override;
  HRESULT GetSampleValue(int* out) override;
  HRESULT SetPercentage(int v) override;
  HRESULT GetPercentage(int* out) override;
  HRESULT SetPrevWindow(QWidget* w) override;
  HRESULT SetNextWindow(QWidget* w) override;
  HRESULT FocusNext() override;
  HRESULT FocusPrev() override;
  HRESULT GetPercentageWindow(QWidget** out) override;
  HRESULT GetValueWindow(QWidget** out) override;

 protected:
  void onInitItem() override;
  void confirmed(int index) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  HRESULT show(int index, int v);
  // 0 the percentage, 1 the value.
  int values_[2], reported_[2];
  QString texts_[4];
  bool initialised_ = false;
};

class CFocusOptItem : public CEditRow, public IFocusOptItem {
 public:
  CFocusOptItem(int height, QWidget* owner, int number, float value, float maximum);
  ~CFocusOptItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT SetNumber(int n) override;
  HRESULT GetNumber(int* out) override;
  HRESULT SetValue(float v) override;
  HRESULT GetValue(float* out) override;
  HRESULT SetMax(float v) override;
  HRESULT SetPrevWindow(QWidget* w) override;
  HRESULT SetNextWindow(QWidget* w) override;
  HRESULT FocusNext() override;
  HRESULT FocusPrev() override;
  HRESULT GetEditWindow(QWidget** out) override;

  // The label: text 444 with the number.
  QString label() const;

 protected:
  void onInitItem() override;
  void confirmed(int index) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  int number_;
  float value_, max_;
  bool initialised_ = false;
};

}  // namespace veyra::items
