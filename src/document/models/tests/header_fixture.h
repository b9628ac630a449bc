/*
 * Lets a container header run against fakes whose public fields a test sets and reads directly.
 * CHeaderPattern plays the design document: it hands out itself as the raw data and passes on its
 * peers, overview and repeater with a reference added for the caller. The archives go out as bare
 * pointers into the pattern. One CFakeDesignPeers object answers for colours, screens, masks and
 * vector objects, so its call log shows the order of edits across them. HeaderDesign ties the
 * parts together: build it, make a header, then optionally save and reopen the design file.
 */
#pragma once
// A design for the container header tests: a design document that records the events sent
// through it and has its package names checked by the design utilities, with its design
// file in a fresh folder, and a header created on it.
#include <QString>
#include <memory>
#include <vector>

#include "document/models/container_header_p.h"
#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/vector_obj.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/mask_info_header_stub.h"
#include "testsupport/overview_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/vector_obj_list_stub.h"
#include "testsupport/vector_obj_stub.h"

namespace veyra::models::test {

// The bytes are a copy, so a test can read them after the sender's buffer is gone.
struct SentEvent {
  _EObserverEvent event;
  std::vector<unsigned char> data;
};

// A vector object of a package.
class CFakeVectorObj : public ComObject<CFakeVectorObj, veyra::test::VectorObjStub> {
 public:
  // GetIndexesOfModels compares this package number, so an object that is renumbered through
  // SetPackageNr shows up under its new package at once.
  explicit CFakeVectorObj(unsigned short p) : package(p) {}
  HRESULT GetObjRenderMode(_EObjRenderMode* m) override {
    *m = ObjRenderMode_Vector;
    return S_OK;
  }
  // Accepted and dropped: GetObjRenderMode goes on answering vector mode.
  HRESULT SetObjRenderMode(_EObjRenderMode) override { return S_OK; }
  HRESULT GetPackageNr(unsigned short* p) override {
    *p = package;
    return S_OK;
  }
  HRESULT SetPackageNr(unsigned short p) override {
    package = p;
    return S_OK;
  }
  // The offset is not kept either; reading it back gives 0.
  HRESULT SetOffsetToNext(std::uint64_t) override { return S_OK; }
  HRESULT GetOffsetToNext(std::uint64_t* o) override {
    *o = 0;
    return S_OK;
  }
  // Hiding the object has no effect: GetDisplayObject goes on answering 1.
  HRESULT SetDisplayObject(char) override { return S_OK; }
  HRESULT GetDisplayObject(char* d) override {
    *d = 1;
    return S_OK;
  }
  unsigned short package;
};

// The colour, screen and mask information and the vector objects of a design, recording
// what the header asks.
class CFakeDesignPeers
    : public ComObject<CFakeDesignPeers, veyra::test::ColorInfoStub, veyra::test::ScreenInfoHeaderStub,
                       veyra::test::MaskInfoHeaderStub, veyra::test::VectorObjListStub, IScreenInfoPackages,
                       IMaskInfoPackages, IVectorObjPackages> {
 public:
  HRESULT RemoveAllObjectsOfPackage(unsigned short position, char) override;
  HRESULT GetIndexesOfModels(unsigned short p, unsigned short n, unsigned short*, unsigned int* count,
                             unsigned int** indexes) override;
  HRESULT GetObject(unsigned int i, IVectorObj** o) override;
  // The position in this list is the index GetObject takes. Entries must not be null, since both
  // GetObject and GetIndexesOfModels use them unchecked.
  std::vector<ComPtr<CFakeVectorObj>> objects;
  HRESULT GetColorInfoMode(unsigned int* m) override {
    *m = 0;
    return S_OK;
  }
  HRESULT GetCurrentColorway(unsigned short* c) override {
    *c = 0;
    return S_OK;
  }
  // With no colorways, the 0 from GetCurrentColorway names no existing one.
  HRESULT GetNumberOfColorways(unsigned short* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT AddScreen(_EHalftoneMode, IBaseColor*, unsigned int, unsigned short p, char, unsigned short s, int, char,
                    char, _ECMYKProperty, char) override;
  HRESULT AddMask(_EModelType, unsigned int, short p, char) override;
  HRESULT RemovePicture(unsigned short p, char) override;
  HRESULT RemoveAlphaMaskButNotModel(unsigned short m) override;
  HRESULT GetNumberOfMasks(unsigned short* n) override;
  HRESULT SetPictureProperties(unsigned short n, _UIModelProperties* p) override;
  // Reports none and leaves the caller's array unwritten.
  HRESULT GetAllCMYKProperties(unsigned short* n, unsigned short[4]) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetScreensFromSecondaryPackage(unsigned short p, unsigned short* n, unsigned short** screens) override;
  HRESULT RemoveScreenFromPackage(unsigned short s, unsigned short p) override;
  HRESULT ReplacePackageNr(unsigned short s, unsigned short from, unsigned short to) override;
  HRESULT GetAlphaMaskNrForPackage(unsigned short p, short* m) override;
  HRESULT GetPackageNrForAlphaMask(unsigned short m, short* p) override;
  HRESULT SetPackageNrForAlphaMask(unsigned short m, unsigned short p) override;

  // Kept in the order of adding, which is also the order of the screens a query returns.
  std::vector<std::pair<unsigned short, unsigned short>> screens;  // screen, package
  // The index is the mask number, so erasing an entry renumbers the masks behind it.
  std::vector<short> maskPackages;                                 // per alpha mask
  // One entry per logged call, in call order, numbers as text: screen 3 added to package 1 gives
  // "AddScreen 3 1". Some edits, such as SetPackageNrForAlphaMask, change the lists without an
  // entry.
  std::vector<QString> calls;
  // Package numbers from the last SetPictureProperties call, in the order given.
  std::vector<unsigned short> pictures;
};

// The design's overview, counting the refreshes it is asked for.
class CFakeOverview : public ComObject<CFakeOverview, veyra::test::OverviewStub> {
 public:
  // Counts the call before answering, so refreshes that answer with a failure are counted as well.
  HRESULT SetOverviewTRC(IPattern*) override {
    ++refreshed;
    return answer;
  }
  int refreshed = 0;
  // Set it to a failure code to let the refresh fail in front of the header.
  HRESULT answer = S_OK;
};

// One object carries the pattern, raw data and observing interfaces, so what the header reports
// through any of them ends up in the same fields. Getters for parts the design lacks mostly answer
// S_OK with a null pointer; GetRepeater and GetImageModelContainer fail instead.
class CHeaderPattern
    : public ComObject<CHeaderPattern, veyra::test::PatternStub, veyra::test::RawDataStub, IObserving> {
 public:
  CHeaderPattern(unsigned w, unsigned h) : w_(w), h_(h) {}
  // The three archive getters lend a pointer to a member: there is nothing to release, and it is
  // valid only as long as the pattern lives.
  HRESULT GetArchiver(CBinFileArchiver** a) override {
    *a = design.get();
    return S_OK;
  }
  HRESULT GetTmpArchiver(CBinFileArchiver** a) override {
    *a = &tmp;
    return S_OK;
  }
  HRESULT GetTagArchiver(CBinFileArchiver** a) override {
    *a = &tag;
    return S_OK;
  }
  // The reference is counted on the pattern itself, so a caller that keeps its raw data keeps the
  // whole pattern alive.
  HRESULT GetRawData(IRawData** r) override {
    *r = this;
    AddRef();
    return S_OK;
  }
  // Before the first header is made this answers S_OK with a null pointer.
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** h) override {
    *h = header;
    if (header) header->AddRef();
    return S_OK;
  }
  // Forwards to the design's own header, so what comes back is that header's container and not one
  // of another header made later.
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override {
    return header ? header->GetImageModelContainer(p, c) : E_FAIL;
  }
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = packages;
    return S_OK;
  }
  // Only the number is taken over; virtualPackages and the lists of the peers do not follow it.
  HRESULT SetNrOfPackages(unsigned short n) override {
    packages = n;
    return S_OK;
  }
  HRESULT GetCurrentPackage(unsigned short* p) override {
    *p = 0;
    return S_OK;
  }
  HRESULT SetCurrentPackage(unsigned short, char) override { return S_OK; }
  // Holds the last value told, so a test can tell a cleared flag from a set one.
  HRESULT SetModifiedFlag(char m) override {
    modified = m;
    return S_OK;
  }
  // Remembers the address, not the value: saveAsNewDesignFile writes 1 and 0 through it, so the
  // variable behind it must still exist then.
  HRESULT SetPointerOfBitmapFlag(long* f) override {
    bitmapFlag = f;
    return S_OK;
  }
  HRESULT SetFullModelInMemory(char f) override {
    fullInMemory = f;
    return S_OK;
  }
  HRESULT UpdateStructForOverlayCalc(char) override { return S_OK; }
  HRESULT IsValid(char* v) override {
    *v = 1;
    return S_OK;
  }
  HRESULT GetWidthPixel(unsigned* w) override {
    *w = w_;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned* h) override {
    *h = h_;
    return S_OK;
  }
  HRESULT GetDropPixel(int, int* d) override {
    *d = 0;
    return S_OK;
  }
  HRESULT GetDropmm(double* d) override {
    *d = 0;
    return S_OK;
  }
  HRESULT GetResY(double* r) override {
    *r = 1;
    return S_OK;
  }
  // Unlike GetOverview, a missing repeater is reported as a failure, with the pointer set to null
  // as well.
  HRESULT GetRepeater(IRepeater** r) override {
    *r = repeater.Get();
    if (!*r) return E_NOTIMPL;
    (*r)->AddRef();
    return S_OK;
  }

  // Observers are neither kept nor called. An event goes no further than the `events` list.
  HRESULT AddObserver(IObserverSink*) override { return S_OK; }
  HRESULT RemoveObserver(IObserverSink*) override { return S_OK; }
  // Null data makes an empty copy whatever the size says: with a size of 4 and no data, the range
  // runs from null to null.
  HRESULT InformObservers(_EObserverEvent e, unsigned char* data, int size) override {
    events.push_back({e, std::vector<unsigned char>(data, data + (data ? size : 0))});
    return S_OK;
  }
  HRESULT EnableObserver() override { return S_OK; }
  HRESULT DisableObserver() override { return S_OK; }
  HRESULT ActivateArming() override { return S_OK; }
  HRESULT Disarm(_EObserverEvent, char*, int) override { return S_OK; }
  HRESULT RemoveAllObservers() override { return S_OK; }
  HRESULT TryRemoveObserver(IObserverSink*) override { return S_OK; }
  HRESULT CopyObservers(IUnknown*) override { return S_OK; }

  // The mask, vector object, colour and screen getters all return the same peers object under
  // different interfaces, each with a reference for the caller.
  HRESULT GetMaskInfoHeader(IMaskInfoHeader** m) override {
    *m = peers.Get();
    if (*m) (*m)->AddRef();
    return S_OK;
  }
  HRESULT GetVectorObjList(IVectorObjList** l) override {
    *l = peers.Get();
    if (*l) (*l)->AddRef();
    return S_OK;
  }
  HRESULT CheckPackageName(const QString& name, short exclude, QString* out) override;
  HRESULT GetHalftoneMode(unsigned short, unsigned short, _EHalftoneMode* h) override {
    *h = HalftoneMode_256;
    return S_OK;
  }

  HRESULT GetColorInfo(IColorInfo** c) override {
    *c = peers.Get();
    if (*c) (*c)->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** h) override {
    *h = peers.Get();
    if (*h) (*h)->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfo(IScreenInfo** i) override {
    *i = nullptr;
    return S_OK;
  }
  HRESULT GetPatternAccess(_EPatternAccess* a) override {
    *a = PatternAccess_Create;
    return S_OK;
  }
  HRESULT HalftoneInitialize() override { return S_OK; }
  HRESULT SelectScreen(unsigned short, unsigned short, _ESelectStatus, char) override { return S_OK; }
  HRESULT IsScreenVirtual(unsigned short, unsigned short, char* v) override {
    *v = 0;
    return S_OK;
  }
  // Packages past the end of the list count as real: with {false, true}, package 1 is virtual and
  // package 2 is not. The empty list a design starts with therefore makes none virtual.
  HRESULT IsPackageVirtual(unsigned short p, char* v) override {
    *v = p < virtualPackages.size() && virtualPackages[p] ? 1 : 0;
    return S_OK;
  }

  HRESULT GetOverview(IOverview** o) override {
    *o = overview.Get();
    if (*o) (*o)->AddRef();
    return S_OK;
  }

  // Counts events of one kind over the whole life of the pattern; clear `events` to count from a
  // later point.
  int count(_EObserverEvent e) const;

  std::unique_ptr<CBinFileArchiver> design = std::make_unique<CBinFileArchiver>();
  CBinFileArchiver tmp, tag;
  IImageModelContainerHeader* header = nullptr;  // not held: the test's header
  unsigned short packages = 1;
  char modified = 0;
  char fullInMemory = 1;
  // Null until a header passes its address in.
  long* bitmapFlag = nullptr;
  std::vector<SentEvent> events;
  // While this is null there are no screens, masks or vector objects to ask for either.
  ComPtr<CFakeDesignPeers> peers;  // null: the design has no colour information yet
  std::vector<bool> virtualPackages;
  ComPtr<CFakeOverview> overview;  // null: the design has none
  ComPtr<IRepeater> repeater;      // null: the design has none

 private:
  unsigned w_, h_;
};

// Owns the pattern and, through it, the open archives. The headers belong to the caller of
// makeHeader.
class HeaderDesign {
 public:
  HeaderDesign(unsigned width, unsigned height);
  ~HeaderDesign();
  // A header on this design; the first one made becomes the design's own.
  CFinalDestroyPtr<IImageModelContainerHeader> makeHeader(_ELoadModelMode mode = LoadModelMode_Full,
                                                          bool writeDirectly = false);
  // An unchecked cast to reach the implementation: valid for headers made by makeHeader, not for
  // another class behind the same interface.
  static CImageModelContainerHeader* impl(IImageModelContainerHeader* h) {
    return static_cast<CImageModelContainerHeader*>(h);
  }
  // Saves the header with the pixel data into a new file, which then becomes the design file.
  QString saveAsNewDesignFile(IImageModelContainerHeader* h, _EVersionToSave v = VersionToSave_Current);
  // The file must exist already: it is opened for reading only, in place of the design file open
  // before.
  void openDesignFile(const QString& path);

  QString dir;
  ComPtr<CHeaderPattern> pattern;

 private:
  // Numbers the saved files, so that a second save goes to saved2.ziz and leaves saved1.ziz as it
  // was.
  int files_ = 0;
};

ComPtr<IImageModelContainer> containerOf(IImageModelContainerHeader* h, unsigned short p);
QString nameOf(IImageModelContainerHeader* h, unsigned short p);  // without the padding

}  // namespace veyra::models::test
