/*
 * Builds a design in a fresh folder for each test and records the events it sends. Only a test
 * that calls listen() makes and registers the sink; from then on InformedAction keeps each event
 * in order of arrival. TearDown removes the sink before it destroys the design, so events of the
 * destruction are not recorded.
 */
#include "pattern_packages_fixture.h"

#include <cstdint>

#include "platform/com_object.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::pattern::test {

HRESULT CContentListener::InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) {
  // Null data is kept as an empty vector, whatever size says.
  heard.push_back({e, std::vector<unsigned char>(data, data + (data ? size : 0))});
  return S_OK;
}

HRESULT CContentListener::GetObserverID(unsigned long* id) {
  *id = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this));
  return S_OK;
}

std::vector<_EObserverEvent> CContentListener::events() const {
  std::vector<_EObserverEvent> out;
  for (const Heard& h : heard) out.push_back(h.event);
  return out;
}

void FullDesign::SetUp() {
  const QString dir = veyra::test::freshDir(QStringLiteral("content"));
  d = veyra::test::buildDesign(dir + QStringLiteral("/full.ziz"), veyra::test::DesignSpec{});
}

void FullDesign::TearDown() {
  if (observing) observing->RemoveObserver(sink.Get());
  if (d) d->Destroy();
}

void FullDesign::listen() {
  sink = makeComObject<CContentListener>();
  ASSERT_EQ(queryInterface(d.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(observing->AddObserver(sink.Get()), S_OK);
}

int FullDesign::lastErrorNumber() { return veyra::test::errorNumber(d.Get()); }

}  // namespace veyra::pattern::test
