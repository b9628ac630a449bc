/*
 * Stands in for the picker and the clipboard and records what the code under test does to them.
 * FakeColorPicker holds at most one target and sends it SetColorPickerFocus when it gains or loses
 * that role; the colour setters just store their values. Calls that pass through note() are listed
 * in order, so a test can check both the sequence and the final state. FakeColorClipboard gathers
 * copies of the colours handed to AddColor.
 */
#pragma once
// A colour picker and a colour clipboard for tests: the picker keeps one pick target and its
// window's shown state and writes down every call; the clipboard keeps the colours added.
// Publish them with DllSetColorPicker / DllSetColorClipboard.
#include <QStringList>
#include <vector>

#include "framework/interfaces/color_clipboard.h"
#include "framework/interfaces/color_picker.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::test {

class FakeColorPicker : public ComObject<FakeColorPicker, IColorPicker> {
 public:
  // Holds the calls that went through note(), oldest first; the getters, the observer methods and
  // ReleaseAllInterfaces leave no entry.
  QStringList calls;
  char shown = 0;
  ComPtr<IColorPickTarget> target;
  float x = 0, y = 0, z = 0;
  QString name, setName;
  long properties = 0;

  // Records the call but not the colour value.
  HRESULT SetColor(unsigned long) override { return note("SetColor"); }
  HRESULT GetColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT ShowWindow(char show) override {
    shown = show;
    // The cast to int makes the entry read "ShowWindow 1"; a plain char would be inserted as a
    // character.
    return note(QStringLiteral("ShowWindow %1").arg(int(show)));
  }
  // As the picker: the previous target is told it lost the role, the new one that it has it.
  HRESULT SetPickTarget(IColorPickTarget* t) override {
    // Noted before the comparison, so setting the same target twice gives two entries but one
    // focus message.
    note("SetPickTarget");
    if (target.Get() == t) return S_OK;
    if (target) target->SetColorPickerFocus(0);
    // Stored before the new target is told, so a target that calls IsPickTarget from its callback
    // gets 1.
    target = ComPtr<IColorPickTarget>(t);
    if (t) t->SetColorPickerFocus(1);
    return S_OK;
  }
  HRESULT GetPickTarget(IColorPickTarget** out) override {
    if (out) {
      *out = target.Get();
      // The caller receives its own reference and must release it.
      if (*out) (*out)->AddRef();
    }
    return S_OK;
  }
  // With no target set the answer is 0, even for a null t.
  HRESULT IsPickTarget(IColorPickTarget* t, char* is) override {
    *is = target && target.Get() == t;
    return S_OK;
  }
  HRESULT ReleasePickTarget(IColorPickTarget* t) override {
    note("ReleasePickTarget");
    if (!target || target.Get() != t) return S_OK;
    // Moved out first: the callback finds the role already given up, and the local reference keeps
    // the target alive until it returns.
    const ComPtr<IColorPickTarget> gone = std::move(target);
    gone->SetColorPickerFocus(0);
    return S_OK;
  }
  HRESULT SetColorForPickTarget(unsigned long) override { return E_NOTIMPL; }
  HRESULT SetColorForPickTargetXYZ(float, float, float, const QString&, const QString&, long) override {
    return E_NOTIMPL;
  }
  HRESULT SetColorXYZ(float fx, float fy, float fz, const QString& n, const QString& s, long p) override {
    x = fx, y = fy, z = fz, name = n, setName = s, properties = p;
    return note("SetColorXYZ");
  }
  HRESULT GetColorXYZ(float*, float*, float*, QString*, QString*, long*) override { return E_NOTIMPL; }
  // Stores the same fields as SetColorXYZ, so the last call wins and calls tells which it was; the
  // target is not sent the colour.
  HRESULT SetColorXYZAndPickTarget(float fx, float fy, float fz, const QString& n, const QString& s, long p) override {
    x = fx, y = fy, z = fz, name = n, setName = s, properties = p;
    return note("SetColorXYZAndPickTarget");
  }
  HRESULT IsWindowShown(char* out) override {
    *out = shown;
    return S_OK;
  }
  // The picker observes the spectrophotometer while this is 1.
  HRESULT AddToSPMObserver() override {
    ++spmObserving;
    return S_OK;
  }
  HRESULT RemoveFromSPMObserver() override {
    --spmObserving;
    return S_OK;
  }
  int spmObserving = 0;
  // Drops the target without a focus message, unlike ReleasePickTarget.
  HRESULT ReleaseAllInterfaces() override {
    target.Reset();
    return S_OK;
  }
  HRESULT SetPattern(IPattern*) override { return E_NOTIMPL; }
  HRESULT IsOnline(char* out) override {
    *out = 0;
    return S_OK;
  }
  long PreTranslateMessage(QEvent*) override { return 0; }

 private:
  HRESULT note(const QString& call) {
    calls << call;
    return S_OK;
  }
};

class FakeColorClipboard : public ComObject<FakeColorClipboard, IColorClipboard> {
 public:
  std::vector<_structColor> added;
  HRESULT ShowWindow(char) override { return E_NOTIMPL; }
  HRESULT SetPrinterMgr(IPrinterMgr*) override { return E_NOTIMPL; }
  HRESULT AddColors(int, _structColor*) override { return E_NOTIMPL; }
  HRESULT AddColor(_structColor* c) override {
    // A null colour is skipped and still reported as success; duplicates are kept.
    if (c) added.push_back(*c);
    return S_OK;
  }
};

}  // namespace veyra::test
