/*
 * Stands in for the surroundings of an annotation under test. Design supplies the image data and
 * the repeater, PolygonHandler receives the editing calls, and VecCommands logs what is reported
 * to the command manager. The fakes do no work of their own: they return fixed answers or record
 * arguments in public fields, which a test sets before the call or reads after it.
 */
#pragma once
// Fakes around an annotation: a design of fixed geometry that counts its repeater fetches,
// a polygon handler that keeps what the line told it, and a command manager for vector
// objects that keeps the reports.
#include <vector>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "platform/memory.h"
#include "testsupport/input_handler_fakes.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/repeater_stub.h"

namespace veyra::annotations::test {

// An object of the module, ended as its owner ends it.
template <class T>
struct Owned {
  // Held by a plain pointer, and a copy of Owned would share it, so both destructors would end the
  // same object. Pass it by reference.
  T* obj = new T;
  ~Owned() {
    obj->Destroy();
    obj->FinalDestroy();
  }
  T* operator->() const { return obj; }
};

// The numbers divide evenly: 400 / 4.0 = 100 and 200 / 4.0 = 50, so expected sizes in a test stay
// whole.
struct Raw : ComObject<Raw, veyra::test::RawDataStub> {
  // Assignment binds tighter than the comma, so the value is stored first and S_OK is what the
  // function returns. The same form is used throughout these fakes.
  HRESULT GetResX(double* v) override { return *v = 4.0, S_OK; }
  HRESULT GetResY(double* v) override { return *v = 4.0, S_OK; }
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = 400, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = 200, S_OK; }
  HRESULT GetDropPixel(int, int* v) override { return *v = 0, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0.0, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = DropKind_None, S_OK; }
};

struct Repeater : ComObject<Repeater, veyra::test::RepeaterStub> {};

struct Design : ComObject<Design, veyra::test::PatternStub, veyra::test::ObservingStub> {
  int repeaterFetches = 0;
  // Success with a null list: the code under test has to check the pointer as well as the result.
  HRESULT GetAnnotationObjList(IVectorObjList** out) override { return *out = nullptr, S_OK; }
  HRESULT GetVectorObjList(IVectorObjList** out) override { return *out = nullptr, S_OK; }
  // Each call builds a new object, and Detach passes its reference to the caller, who must release
  // it. Two fetches therefore never return the same pointer while both are held.
  HRESULT GetRawData(IRawData** out) override { return *out = makeComObject<Raw>().Detach(), S_OK; }
  HRESULT GetColorInfo(IColorInfo** out) override { return *out = nullptr, S_OK; }
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = 0, S_OK; }
  HRESULT GetBrushGroupMode(_EBrushGroupMode* m) override { return *m = BrushGroupMode_Both, S_OK; }
  HRESULT GetMultiplyVectorObjs(char* v) override { return *v = 0, S_OK; }
  HRESULT GetRepeater(IRepeater** out) override {
    ++repeaterFetches;
    return *out = makeComObject<Repeater>().Detach(), S_OK;
  }
};

// Keeps the fetches, the pen and the polygon handed for editing; a point is inside when its
// x is below insideBelowX.
struct PolygonHandler : veyra::test::FakePolygonHandler {
  int fetches = 0, releases = 0, removed = 0;
  std::int64_t lastMask = 0;
  bool penSet = false;
  int insideBelowX = 0;
  ComPtr<ICoordPolygon> editing;
  // A plain pointer without a reference. ReleaseSink only counts and leaves it set, so a test may
  // use it only while the sink is alive.
  IPolygonHandlerSink* sink = nullptr;
  HRESULT FetchPolygon(IPolygonHandlerSink* s, std::int64_t mask) override {
    ++fetches;
    sink = s;
    lastMask = mask;
    return S_OK;
  }
  // Leaves fetches alone, so that counter shows FetchPolygon calls only; a non-null editing tells
  // that a polygon was handed over here.
  HRESULT SetAndFetchPolygon(IPolygonHandlerSink* s, ICoordPolygon* p, char, std::int64_t mask) override {
    sink = s;
    editing = p;
    lastMask = mask;
    return S_OK;
  }
  HRESULT SetPen(const QPen*) override { return penSet = true, S_OK; }
  HRESULT ReleaseSink() override { return ++releases, S_OK; }
  HRESULT RemoveVisualizeObjFromRenderer() override { return ++removed, S_OK; }
  // The vertical position plays no part. With insideBelowX at 10, an x of 9 is inside and 10 is
  // outside; with the default 0 only negative values are inside.
  HRESULT IsPointInsidePolygon(ICoordPair* p, char, char* inside) override {
    int x = 0;
    p->GetXFP(&x);
    *inside = x < insideBelowX;
    return S_OK;
  }
};

// Filled by position in the push_back calls below, so the order of the members must match them.
struct Report {
  enum Kind { Add, Modify, Remove } kind;
  unsigned int count;
  bool array;
  unsigned int cmdId, plugInIndex;
  int moduleNr;
  unsigned int index;
};

// Keeps the reports in call order. Of the objects it notes only the count and whether an array was
// passed, not which ones they were.
struct VecCommands : ComObject<VecCommands, ICommandMgrForVecObjs> {
  std::vector<Report> reports;
  HRESULT OnAddObject(IVeyraView*, IPattern*, IVectorObj*, unsigned int n, IVectorObj** objs, unsigned int cmd,
                      unsigned int plugIn, int module, unsigned int*, unsigned int) override {
    // An addition has no index to record, so the 0 is a filler and does not mean the first
    // position.
    reports.push_back({Report::Add, n, objs != nullptr, cmd, plugIn, module, 0});
    return S_OK;
  }
  HRESULT OnModifyObject(IVeyraView*, IPattern*, IVectorObj*, unsigned int n, IVectorObj** objs, unsigned int* idx,
                         unsigned int cmd, unsigned int plugIn, int module) override {
    // Only the first index is kept, even when n is larger; 0xFFFFFFFF marks a call without an
    // index array.
    reports.push_back({Report::Modify, n, objs != nullptr, cmd, plugIn, module, idx ? *idx : 0xFFFFFFFF});
    return S_OK;
  }
  HRESULT OnRemoveObject(IVeyraView*, IPattern*, IVectorObj*, unsigned int n, IVectorObj** objs, unsigned int* idx,
                         unsigned int cmd, unsigned int plugIn, int module) override {
    reports.push_back({Report::Remove, n, objs != nullptr, cmd, plugIn, module, idx ? *idx : 0xFFFFFFFF});
    return S_OK;
  }
};

}  // namespace veyra::annotations::test
