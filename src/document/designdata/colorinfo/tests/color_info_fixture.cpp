/*
 * Supplies the fake design, picture containers, event log and empty colour books that the colour
 * information needs to run in a test. CInfoDesign holds the containers and the colour information
 * and answers its questions about packages and pictures. The log observes both of them and tells
 * their events apart by the design's observer ID. The environments and the colour book class are
 * registered during static initialisation, before a test can run.
 */
#include "color_info_fixture.h"

#include <lcms2.h>

#include <algorithm>

#include "framework/interfaces/color_set_colors.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/com_object.h"
#include "testsupport/display_env.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/record_bytes.h"

namespace hueledger_test {

namespace {

// GoogleTest takes ownership of the environment and deletes it; the constant exists only so that
// the registration runs at start-up.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

const auto* const g_display = ::testing::AddGlobalTestEnvironment(new veyra::test::DisplayEnvironment);

// The colour books, which colours read from a design file consult: none lists any colour.
class CEmptyColorBooks : public ComObject<CEmptyColorBooks, IColorSetColors> {
 public:
  HRESULT LoadColors(const QString&, _EColorSetType, const QString&, unsigned int* count, _ColorSetColor** colors,
                     _EColorSetSortOrder) override {
    *count = 0;
    *colors = nullptr;
    return S_OK;
  }
};
// Creating an object by CLSID_ColorSet now yields the empty books. The bool only serves to run the
// registration before the tests.
const bool g_books = veyra::ClassTable::instance().registerClass(
    {CLSID_ColorSet,
     QStringLiteral("Test.ColorSet.1"),
     QString(),
     QString(),
     [](REFIID riid, void** ppv) { return createComObject<CEmptyColorBooks>(riid, ppv); },
     {}});

}  // namespace

// Turns the error record of an object into text for a failure message, and falls back to a fixed
// text when there is no record to read.
std::string describe(IUnknown* object) {
  ComPtr<IQVError> e;
  _QVComError info;
  if (FAILED(queryInterface(object, &e)) || !e || FAILED(e->GetAllInfo(&info))) return "no error record";
  return "error " + std::to_string(info.inErrNumber) + " at " + info.szSourceFileName + ":" +
         std::to_string(info.inSourceLineNumber) + " " + info.bstrLangIndependant.toStdString();
}

HRESULT CInfoContainer::AddModel(_EPixmapType pixmap, _EModelType type, unsigned int, unsigned short* index,
                                 char isVirtual) {
  models.push_back({pixmap, type, isVirtual != 0});
  *index = static_cast<unsigned short>(models.size() - 1);
  return S_OK;
}

// A removed model is flagged, not erased, so the indexes handed out by AddModel stay valid. After
// removing 1 of 0 to 2, model 2 keeps its index and the next one added gets 3. Removing the same
// model twice is refused.
HRESULT CInfoContainer::RemoveModel(unsigned short index) {
  if (index >= models.size() || models[index].removed) return E_INVALIDARG;
  models[index].removed = true;
  return S_OK;
}

HRESULT CInfoContainer::GetNrOfPictures(unsigned short* n, char) { return *n = picture ? 1 : 0, S_OK; }

// A position of -1 makes isVirtualPicture answer false before it asks for an image model, even
// when picture is set.
HRESULT CInfoContainer::GetPicturePosition(short* p) { return *p = -1, S_OK; }

int CInfoContainer::count(_EModelType type) const {
  return int(
      std::count_if(models.begin(), models.end(), [&](const FakeModel& m) { return m.type == type && !m.removed; }));
}

// The data is copied, since the log is read after the sender's call has ended. Null data or a size
// of 0 or less gives an empty vector.
HRESULT CEventLog::InformedAction(unsigned long source, _EObserverEvent e, unsigned char* data, int size) {
  events.push_back({source == designId, e, std::vector<unsigned char>(data, data + (data && size > 0 ? size : 0))});
  return S_OK;
}

HRESULT CEventLog::GetObserverID(unsigned long* id) {
  *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
  return S_OK;
}

int CEventLog::count(_EObserverEvent e, bool fromDesign) const {
  return int(std::count_if(events.begin(), events.end(),
                           [&](const SeenEvent& s) { return s.event == e && s.fromDesign == fromDesign; }));
}

// Searches from the newest event back. The pointer leads into events, so use it before another
// event is logged.
const SeenEvent* CEventLog::last(_EObserverEvent e) const {
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->event == e) return &*it;
  return nullptr;
}

CInfoDesign::CInfoDesign() {
  GetObserver();
  containers.push_back(makeComObject<CInfoContainer>());
  // The log learns the design's ID before it is attached, so that even the first event is
  // attributed to the right source.
  GetObserverID(&log->designId);
  AddObserver(log.Get());
}

CInfoDesign::~CInfoDesign() = default;

void CInfoDesign::addPackages(unsigned short n) {
  for (unsigned short i = 0; i < n; ++i) containers.push_back(makeComObject<CInfoContainer>());
}

void CInfoDesign::createColorInfo() {
  ComPtr<IVeyraCreate> create;
  ASSERT_EQ(createInstance<IVeyraCreate>(CLSID_ColorInfo, create.ReleaseAndGetAddressOf()), S_OK);
  // Create receives the bytes of a pointer, which carry no type. The conversion to IPattern* must
  // therefore happen here, where the compiler can still adjust the address.
  IPattern* self = this;
  ASSERT_EQ(create->Create(reinterpret_cast<unsigned char*>(&self), sizeof self), S_OK) << describe(create.Get());
  ASSERT_EQ(queryInterface(create.Get(), &colorInfo), S_OK);
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(colorInfo.Get(), &observing), S_OK);
  // Attached only after creation, so events raised while the object is being made do not reach the
  // log from it.
  ASSERT_EQ(observing->AddObserver(log.Get()), S_OK);
}

void CInfoDesign::announceDestroy() { InformObservers(ObserverEvent_Destroy, nullptr, 0); }

HRESULT CInfoDesign::GetNrOfPackages(unsigned short* n) {
  return *n = static_cast<unsigned short>(containers.size()), S_OK;
}

HRESULT CInfoDesign::SetNrOfPackages(unsigned short n) {
  // Growing adds null entries, which the loop fills with new containers; shrinking drops
  // containers from the end.
  containers.resize(n);
  for (auto& c : containers)
    if (!c) c = makeComObject<CInfoContainer>();
  return S_OK;
}

HRESULT CInfoDesign::GetImageModelContainer(unsigned short p, IImageModelContainer** c) {
  *c = nullptr;
  if (p >= containers.size()) return E_INVALIDARG;
  *c = containers[p].Get();
  (*c)->AddRef();
  return S_OK;
}

HRESULT CInfoDesign::SetModifiedFlag(char m) {
  // Adds the flag up instead of storing it: a call with 1 raises the counter, a call with 0 leaves
  // it.
  modified += m;
  return S_OK;
}

HRESULT CInfoDesign::GetColorInfo(IColorInfo** c) {
  *c = colorInfo.Get();
  if (*c) (*c)->AddRef();
  return S_OK;
}

HRESULT CInfoDesign::GetScreenInfoHeader(IScreenInfoHeader** h) {
  *h = nullptr;
  // Without a colour information this succeeds with a null header, so callers have to look at the
  // pointer as well.
  return colorInfo ? colorInfo->GetScreenInfoHeader(h) : S_OK;
}

HRESULT CInfoDesign::GetScreenInfo(IScreenInfo** s) {
  ComPtr<IScreenInfoHeader> h;
  GetScreenInfoHeader(h.ReleaseAndGetAddressOf());
  *s = nullptr;
  return h ? queryInterface(h.Get(), s) : S_OK;
}

// As the design does: the status is set in every colorway.
HRESULT CInfoDesign::SelectScreen(unsigned short p, unsigned short s, _ESelectStatus status, char) {
  if (p >= containers.size()) return E_INVALIDARG;
  unsigned short n = 0;
  colorInfo->GetNumberOfColorways(&n);
  // A screen that is not found is no error here: found is not looked at.
  for (unsigned short c = 0; c < n; ++c) {
    ComPtr<IColorwayHeader> h;
    colorInfo->GetColorwayHeader(c, h.ReleaseAndGetAddressOf());
    ComPtr<IColorwayColor> colors;
    queryInterface(h.Get(), &colors);
    char found = 0;
    colors->SetSelectedStatusForScreen(s, p, status, &found);
  }
  return S_OK;
}

HRESULT CInfoDesign::RemovePackage(unsigned short p) {
  if (p == 0 || p >= containers.size()) return E_INVALIDARG;
  removedPackages.push_back(p);
  // Erased first, so the size below is the new count and equals the highest old package number.
  // Removing 1 of four packages leaves a size of 3, and the loop renames 2 to 1 and then 3 to 2.
  // Going upwards keeps a screen from being moved down twice.
  containers.erase(containers.begin() + p);
  // As the container header does: the screens leave the package, later ones move down.
  ComPtr<IScreenInfoHeader> header;
  colorInfo->GetScreenInfoHeader(header.ReleaseAndGetAddressOf());
  ComPtr<IScreenInfo> screens;
  queryInterface(header.Get(), &screens);
  unsigned short n = 0;
  colorInfo->GetNumberOfScreens(0, &n);
  for (unsigned short s = 0; s < n; ++s) {
    screens->RemoveScreenFromPackage(s, p);
    for (unsigned short q = static_cast<unsigned short>(p + 1); q <= containers.size(); ++q)
      screens->ReplacePackageNr(s, q, static_cast<unsigned short>(q - 1));
  }
  return S_OK;
}

}  // namespace hueledger_test
