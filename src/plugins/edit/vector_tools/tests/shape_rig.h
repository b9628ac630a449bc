/*
 * Puts a shape tool under test without its host: a template derives from the tool class, gives it
 * a page and an object handler, and opens some of its members to the tests. Many of the calls the
 * tool makes on the handler land as short strings in one list, in call order, while the last
 * outline, matrix, angle and corner list are kept as values. Tests set the handler's fields
 * beforehand when the tool is to read them back. A small owner creates the tool and ends it with
 * Destroy and then FinalDestroy.
 */
#pragma once
// A shape tool as DoUI leaves it, without a design, on an object handler that writes down
// what it is told: for the tools' own tests and for the undo a tool follows.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "framework/interfaces/object_handler.h"
#include "framework/interfaces/pixmap.h"
#include "platform/com_object.h"
#include "platform/memory.h"

namespace veyra::vector_tools::shape_tools {

// The object handler as far as the shape tools drive it: it writes down what it is told.
struct Recorder : ComObject<Recorder, IObjectHandler> {
  std::vector<std::string> calls;
  std::vector<ObjectHandlerPoint> outline;
  std::array<double, 6> matrix{};
  double angle = 0;
  // Tests write these to choose what the handler answers. addPoint also changes when the tool
  // switches the mode, so a test can read it after a command.
  char addPoint = 0, selectable = 0, pointSelected = 0;
  void note(std::string s) { calls.push_back(std::move(s)); }
  int count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
  HRESULT SetEndRenderer(IEndRenderer*, unsigned int, unsigned int, unsigned int, _EDropKind, double, double) override {
    return S_OK;
  }
  HRESULT SetEvent(_EventMSG e) override { return note("event " + std::to_string(e.uiKeyCode)), S_OK; }
  // The mode number is part of the entry, so mode 7 gives "fetch 7" and a test can tell which kind
  // of shape is armed.
  HRESULT FetchObject(_EObjHdlMode mode, double, IObjectHandlerSink*) override {
    return note("fetch " + std::to_string(mode)), S_OK;
  }
  HRESULT SetView(IVeyraView*) override { return S_OK; }
  HRESULT ReleaseAll() override { return S_OK; }
  HRESULT AddVisualizeObjToRenderer() override { return S_OK; }
  HRESULT RemoveVisualizeObjFromRenderer() override { return S_OK; }
  HRESULT FetchObjectEx(_EObjHdlMode mode, double, const ObjectHandlerPoint* p, unsigned int n, double m11, double m12,
                        double m21, double m22, double dx, double dy, IObjectHandlerSink*) override {
    // Copied, because the points belong to the caller. Each call replaces the previous outline
    // instead of adding to it.
    outline.assign(p, p + n);
    matrix = {m11, m12, m21, m22, dx, dy};
    return note("edit " + std::to_string(mode)), S_OK;
  }
  HRESULT SetAngle(double a, char modified) override {
    angle = a;
    // The exclamation mark keeps the modified flag visible in the list: "angle!" is a forced
    // change, "angle" a plain one.
    return note(modified ? "angle!" : "angle"), S_OK;
  }
  HRESULT GetAngle(double* a) override { return *a = angle, S_OK; }
  HRESULT SetPolygonCorners(unsigned int n) override { return note("corners " + std::to_string(n)), S_OK; }
  HRESULT SetObjectClosed(char c) override { return note(c ? "closed" : "open"), S_OK; }
  HRESULT SetStarProperties(unsigned int rays, unsigned int ratio) override {
    return note("star " + std::to_string(rays) + " " + std::to_string(ratio)), S_OK;
  }
  HRESULT SetStrokeWidth(double) override { return S_OK; }
  HRESULT SelectCurve() override { return note("select curve"), S_OK; }
  HRESULT SelectAllPoints() override { return note("select all"), S_OK; }
  HRESULT DeleteSelectedPoints() override { return note("delete"), S_OK; }
  HRESULT IsPointInCurveSelected(char* y) override { return *y = pointSelected, S_OK; }
  HRESULT IsCurveSelectable(char* y) override { return *y = selectable, S_OK; }
  HRESULT ReleaseSink() override { return S_OK; }
  HRESULT SetAngleOnlyForHandler(double) override { return E_NOTIMPL; }
  HRESULT SetAddPointMode(char on) override {
    addPoint = on;
    return note(on ? "add on" : "add off"), S_OK;
  }
  HRESULT IsAddPointMode(char* y) override { return *y = addPoint, S_OK; }
  std::vector<unsigned int> figures;
  HRESULT SetFigurePoints(const unsigned int* p, unsigned int n) override {
    figures.assign(p, p + n);
    return note("figures " + std::to_string(n)), S_OK;
  }
  // The array follows the COM rule for returned memory: allocated with CoTaskMemAlloc, freed by
  // the caller. An empty list still requests one entry of 4 bytes, so the request is never for
  // zero bytes.
  HRESULT GetFigurePoints(unsigned int** p, unsigned int* n) override {
    *n = static_cast<unsigned int>(figures.size());
    *p = static_cast<unsigned int*>(CoTaskMemAlloc(std::max<size_t>(1, figures.size()) * 4));
    std::copy(figures.begin(), figures.end(), *p);
    return S_OK;
  }
};

// A tool with its page and a recording handler, as DoUI leaves it, without a design.
template <class Tool>
struct Rig : Tool {
  ComPtr<Recorder> handler = makeComObject<Recorder>();
  // The tool base and the handler member are complete before this body runs, so the handler can be
  // handed over at once.
  Rig() {
    this->setObjectHandler(handler);
    this->attachPage(this->makePage(10, 10));
    unsigned short model = 1;
    unsigned int type = PixmapType_L08Expanded, value = 0xff;
    this->SetStrokeColor(1, &model, &type, &value);
  }
  QPainterPath shape() {
    QPainterPath p;
    this->AddShapeToPath(p);
    return p;
  }
  std::uint64_t ownBytes() { return this->ClassFieldBytes(); }
  using Tool::HandleEvent;
  using Tool::modifyingObject;
  using Tool::objectPresent;
};

// Holds the tool on the heap for the length of a scope. An ASSERT that returns early from a test
// still runs the teardown.
template <class Tool>
struct Owned {
  Rig<Tool>* tool = new Rig<Tool>;
  ~Owned() {
    tool->Destroy();
    tool->FinalDestroy();
  }
  Rig<Tool>* operator->() const { return tool; }
};

}  // namespace veyra::vector_tools::shape_tools
