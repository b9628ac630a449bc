#pragma once
// The full test design, built once per test in a fresh folder, and a listener that keeps
// what the design announces.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::pattern::test {

struct Heard {
  _EObserverEvent event;
  std::vector<unsigned char> data;
};

class CContentListener : public ComObject<CContentListener, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override;
  HRESULT GetObserverID(unsigned long* id) override;
  std::vector<_EObserverEvent> events() const;
  std::vector<Heard> heard;
};

class FullDesign : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts keeping the design's announcements from now on.
  void listen();
  int lastErrorNumber();

  ComPtr<IPattern> d;
  ComPtr<CContentListener> sink;
  ComPtr<IObserving> observing;
};

}  // namespace veyra::pattern::test
