/*
 * Gives each test a fresh picker with an event counter attached, and detaches and releases both
 * afterwards. Tests call the object through picker as a client would, and use impl, the same
 * object, to look at its dialog. A recording target answers the picker's calls from its public
 * fields and logs them in order; take() hands over the log and empties it, so each check covers
 * the calls since the last one. A derived fixture that overrides SetUp or TearDown has to call the
 * base version, and what the picker needs at creation must be ready before that.
 */
#pragma once
// The colour picker made by class id in a design process (the observer service, the display
// on colord's sRGB), pick targets that write down every call, and a sink that counts the
// picker's events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <vector>

#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/observer.h"
#include "framework/observer_events.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/test_design.h"
#include "ui/picker/color_dialog.h"
#include "ui/picker/color_picker.h"

namespace veyra::picker::test {

class RecordingTarget : public ComObject<RecordingTarget, IColorPickTarget, CQVErrorImpl> {
 public:
  static constexpr int kRefusal = 4242;
  QStringList log;
  // The answer to gaining the focus: S_OK accepts, S_FALSE declines, and a failure also leaves
  // kRefusal as error record. Losing the focus is answered with S_OK in any case.
  HRESULT focusAnswer = S_OK;
  float x = 41.24f, y = 21.26f, z = 1.93f;
  QString name = QStringLiteral("Red 12"), setName = QStringLiteral("Book");
  long properties = 5;

  // The packed calls are refused and not logged; colours pass through the XYZ pair below.
  HRESULT SetColor(unsigned long) override { return E_NOTIMPL; }
  HRESULT GetColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT SetColorPickerFocus(char focus) override {
    log << QStringLiteral("focus %1").arg(int(focus));
    if (!focus) return S_OK;
    if (FAILED(focusAnswer)) AddError(kRefusal, __LINE__, "target");
    return focusAnswer;
  }
  HRESULT SetColorXYZ(float fx, float fy, float fz, const QString& n, const QString& s, long p) override {
    // A null string is logged as "null" and an empty one as nothing between the brackets, so tests
    // can tell them apart.
    log << QStringLiteral("set %1 %2 %3 [%4] [%5] %6")
               .arg(fx)
               .arg(fy)
               .arg(fz)
               .arg(n.isNull() ? QStringLiteral("null") : n, s.isNull() ? QStringLiteral("null") : s)
               .arg(p);
    x = fx, y = fy, z = fz;
    return S_OK;
  }
  HRESULT GetColorXYZ(float* fx, float* fy, float* fz, QString* n, QString* s, long* p) override {
    log << QStringLiteral("get");
    *fx = x, *fy = y, *fz = z, *n = name, *s = setName, *p = properties;
    return S_OK;
  }
  QStringList take() { return std::exchange(log, {}); }
};

class EventCounter : public ComObject<EventCounter, IObserverSink> {
 public:
  std::vector<_EObserverEvent> events;
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) override {
    events.push_back(event);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  int count(_EObserverEvent e) const { return int(std::count(events.begin(), events.end(), e)); }
};

class PickerTest : public ::testing::Test {
 public:
  // Static, so a suite that defines its own has to call this one, as Measured does.
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    ASSERT_EQ(ClassTable::instance().create(CLSID_ColorPicker, iid_of<IColorPicker>(),
                                            reinterpret_cast<void**>(picker.ReleaseAndGetAddressOf())),
              S_OK);
    // Borrowed from picker, which holds the reference; valid as long as picker is.
    impl = static_cast<CColorPicker*>(picker.Get());
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(picker.Get(), &observing), S_OK);
    ASSERT_EQ(observing->AddObserver(counter.Get()), S_OK);
  }
  void TearDown() override {
    ComPtr<IObserving> observing;
    // The picker is null when its creation failed in SetUp. The counter is detached before the
    // release, so events raised by that are not counted.
    if (picker && SUCCEEDED(queryInterface(picker.Get(), &observing))) observing->RemoveObserver(counter.Get());
    if (picker) picker->ReleaseAllInterfaces();
  }
  CVeyraColorDialog* dialog() const { return impl->dialog(); }

  ComPtr<IColorPicker> picker;
  CColorPicker* impl = nullptr;
  ComPtr<EventCounter> counter = makeComObject<EventCounter>();
};

}  // namespace veyra::picker::test
