#pragma once
// How the drawing cursor and the rubber-band lines look, for the whole process: cursor
// type, cursor colour and line style from the settings store, and the drawing colour and
// pen style derived from them. Every change is stored and announced (events 29 to 31).
// The getters are safe on any thread (the display stage reads them on every paint); the
// setters belong to the UI thread.
#include <atomic>

#include "framework/interfaces/general_settings.h"
#include "framework/observer_impl.h"

class GCursorManager : public CObserverEmbedded<GCursorManager> {
 public:
  // Pen styles of the lines.
  static constexpr int kPenDot = 2;          // stippled
  static constexpr int kPenInsideFrame = 6;  // normal

  // The instance, created on first use. Throws CVeyraException when the settings fail.
  static GCursorManager* Instance();
  // Deletes the instance if there is one; always true.
  static bool DestroyInstance();

  _ECursorType GetCursorType() const { return type_.load(std::memory_order_relaxed); }
  _ECursorColor GetCursorColor() const { return colourKind_.load(std::memory_order_relaxed); }
  _ELineStyle GetLineStyle() const { return lineStyle_.load(std::memory_order_relaxed); }
  // The drawing colour (0x00BBGGRR): black, white or the line colour.
  unsigned long GetColor() const { return colour_.load(std::memory_order_relaxed); }
  // The user's own colour.
  unsigned long GetLineColor() const { return lineColour_.load(std::memory_order_relaxed); }
  // The pen style of the lines: a one-pixel pen of it in the drawing colour.
  int GetStyle() const { return penStyle_.load(std::memory_order_relaxed); }

  // Each stores and announces also a value already held.
  void SetCursorType(_ECursorType u_eCursorType);
  // The RGB value counts for CursorColor_Color only, where it becomes the line colour.
  void SetCursorColor(_ECursorColor u_eCursorColor, unsigned long u_ulColor);
  void SetLineStyle(_ELineStyle u_eLineStyle);
  // Black, white, black stippled, the own colour, then black again.
  void SetNextColor();
  // Arrow, cross, cross hair, circle cross, shape, then arrow again.
  void SetNextType();

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 protected:
  GCursorManager();
  ~GCursorManager() override;

 private:
  void setColourKind(_ECursorColor kind, unsigned long rgb);
  void setStyle(_ELineStyle style);

  static std::atomic<GCursorManager*> tpInstance;
  std::atomic<_ECursorType> type_{CursorType_Arrow};
  std::atomic<_ECursorColor> colourKind_{CursorColor_Black};
  std::atomic<_ELineStyle> lineStyle_{LineStyle_Normal};
  std::atomic<unsigned long> colour_{0};
  std::atomic<unsigned long> lineColour_{0};
  std::atomic<int> penStyle_{kPenInsideFrame};
};
