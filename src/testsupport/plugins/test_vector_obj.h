#pragma once
// The small vector object of the list tests, loaded from their test plug-in by class id
// as the real vector tools will be. Its record has the frame every vector object has and
// a label in the frame's first 32-bit value, by which the tests recognise objects. It lies
// in the models of its stroke and fill model lists.
#include <QString>
#include <functional>
#include <vector>

#include "framework/interfaces/vector_obj.h"
#include "platform/guid.h"

struct ITestVectorObj : IUnknown {
  VEYRA_INTERFACE(ITestVectorObj, IUnknown, "{5D7A0E34-8C19-4B62-A0F3-2E6B9C4D1870}")
  virtual void SetLabel(unsigned int label) = 0;
  virtual unsigned int GetLabel() = 0;
  // The class id written into the record: another one stands for a class not installed.
  virtual void SetStoredClsid(const CLSID& clsid) = 0;
  virtual bool WasDestroyed() = 0;
  // The objects of this class alive in the process, this one among them.
  virtual unsigned int GetLiveObjects() = 0;
  // The object's models touch it only by their fit.
  virtual void SetTouchFit(bool touchFit) = 0;
  // Drawn as a filled rectangle in design pixels, repeated with the design's repeat, in the
  // colour 0xRRGGBB; it is its own outline.
  virtual void SetShape(double x, double y, double w, double h, unsigned int rgb) = 0;
  // Drawn also into the model planes of its stroke models that the renderer's per-render data
  // names, as this value of bytesPerPixel bytes (1, 2 or 4); 0 bytes: into no plane.
  virtual void SetPlaneValue(unsigned int value, int bytesPerPixel) = 0;
  // Called with the renderer's per-render data at every render.
  virtual void SetRenderHook(std::function<void(const void* renderData)> hook) = 0;
  virtual unsigned int GetRenderCount() = 0;
  virtual unsigned int GetClippingRegionCount() = 0;
  // What the object answers as an edit tool: its undo mode, its bounds as update area
  // (else the whole view), the command name; and how often it was asked to store undo data.
  virtual void SetToolUndoMode(_EUndoMode mode) = 0;
  virtual void SetReportsUpdateRect(bool rect) = 0;
  virtual void SetCommandName(const QString& name) = 0;
  virtual unsigned int GetPrepareForUndoCount() = 0;
  virtual unsigned int GetRenderIntoModelsCount() = 0;
  // The designs it was bound to with its design's geometry (SavedDataAndPtrs), in order.
  virtual std::vector<IPattern*> GetBindings() = 0;
};

constexpr CLSID CLSID_TestVectorObj = GUID::parse("{E3C5B1A8-47D2-4E9B-9A61-0C8F2D7B5E43}");
