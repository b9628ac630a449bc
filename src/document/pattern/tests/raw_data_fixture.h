#pragma once
// A raw data for the tests, with a design (pattern) that holds fake containers, answers its
// name and creation mode and logs the events its observers hear.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/pattern_stub.h"

namespace veyra::pattern::test {

struct Event {
  _EObserverEvent event;
  std::vector<unsigned char> data;
};

class CEventLog : public ComObject<CEventLog, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override;
  HRESULT GetObserverID(unsigned long* id) override;
  std::vector<_EObserverEvent> kinds() const;
  std::vector<Event> events;
};

class CFakeContainer : public ComObject<CFakeContainer, veyra::test::ImageModelContainerStub> {
 public:
  HRESULT UpdateDropPixel(int drop) override {
    drops.push_back(drop);
    return S_OK;
  }
  std::vector<int> drops;
};

class CFakePattern
    : public ComObject<CFakePattern, veyra::test::PatternStub, CQVErrorImpl, CObserverImpl<CFakePattern>> {
 public:
  explicit CFakePattern(int packages = 0);

  HRESULT GetNrOfPackages(unsigned short* n) override;
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override;
  HRESULT SetModifiedFlag(char m) override;
  HRESULT GetName(QString* name) override;
  HRESULT GetCreationMode(_ECreationMode* mode) override;
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  std::vector<ComPtr<CFakeContainer>> containers;
  QString name = QStringLiteral("/designs/D.ziz");
  _ECreationMode creationMode = CreationMode_New;
  int modified = 0;

  // The rest of the interface.
};

// A new raw data, ended (Destroy, FinalDestroy) when the holder goes.
CFinalDestroyPtr<IRawData> makeRawData(const CLSID& clsid = CLSID_RawData);

// The error number of the newest record, which stays; 0 when there is none.
int lastError(IUnknown* object);

class RawDataTest : public ::testing::Test {
 protected:
  ~RawDataTest() override;
  // Gives the raw data a design with `packages` containers whose events are logged.
  void attach(int packages = 0);
  // A repeat of w x h pixels at res pixels per millimetre on both axes.
  void size(unsigned w, unsigned h, double res = 10.0);

  CFinalDestroyPtr<IRawData> raw = makeRawData();
  ComPtr<CFakePattern> design;
  ComPtr<CEventLog> log;
};

}  // namespace veyra::pattern::test
