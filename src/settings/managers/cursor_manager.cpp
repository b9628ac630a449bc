#include "cursor_manager.h"

#include "framework/observer_events.h"
#include "services/service_registry/settings_store.h"
#include "setting_managers_p.h"

namespace {
constexpr const char* kCursorFile = "CursorManager";
constexpr unsigned long kBlack = 0x000000, kWhite = 0x00FFFFFF;
}  // namespace

using namespace veyra::settingmanagers;

std::atomic<GCursorManager*> GCursorManager::tpInstance{nullptr};

GCursorManager* GCursorManager::Instance() {
  return instanceOf<GCursorManager>(tpInstance, [] { return new GCursorManager; });
}

bool GCursorManager::DestroyInstance() {
  std::lock_guard g(instanceLock());
  delete tpInstance.exchange(nullptr, std::memory_order_acq_rel);
  return true;
}

GCursorManager::GCursorManager() : CObserverEmbedded<GCursorManager>(true) {
  const ComPtr<IGeneralSettings> store = veyra::settingsStoreOrNone();
  if (!store) return;
  _ECursorType type = CursorType_Arrow;
  _ECursorColor kind = CursorColor_Black;
  _ELineStyle style = LineStyle_Normal;
  unsigned long colour = 0;
  converted(kCursorFile, __LINE__, [&] {
    VEYRA_CHECK(store->GetCursorType(&type), store.Get());
    VEYRA_CHECK(store->GetCursorColor(&kind), store.Get());
    VEYRA_CHECK(store->GetLineStyle(&style), store.Get());
    VEYRA_CHECK(store->GetLineColor(&colour), store.Get());
  });
  lineColour_.store(colour, std::memory_order_relaxed);
  // Derives the drawing colour and pen style, and writes the values back.
  SetCursorType(type);
  SetCursorColor(kind, colour);
  SetLineStyle(style);
}

GCursorManager::~GCursorManager() = default;

void GCursorManager::setColourKind(_ECursorColor kind, unsigned long rgb) {
  colourKind_.store(kind, std::memory_order_relaxed);
  switch (kind) {
    case CursorColor_Black: colour_.store(kBlack, std::memory_order_relaxed); break;
    case CursorColor_White: colour_.store(kWhite, std::memory_order_relaxed); break;
    case CursorColor_Color:
      lineColour_.store(rgb, std::memory_order_relaxed);
      colour_.store(rgb, std::memory_order_relaxed);
      break;
    default: break;  // neither colour changes
  }
}

void GCursorManager::setStyle(_ELineStyle style) {
  lineStyle_.store(style, std::memory_order_relaxed);
  penStyle_.store(style == LineStyle_Stippled ? kPenDot : kPenInsideFrame, std::memory_order_relaxed);
}

void GCursorManager::SetCursorType(_ECursorType u_eCursorType) {
  type_.store(u_eCursorType, std::memory_order_relaxed);
  converted(kCursorFile, __LINE__, [&] {
    const ComPtr<IGeneralSettings> store = veyra::settingsStoreOrNone();
    if (!store) return;
    VEYRA_CHECK(store->SetCursorType(u_eCursorType), store.Get());
    InformObservers(ObserverEvent_CursorTypeChanged, nullptr, 0);
  });
}

void GCursorManager::SetCursorColor(_ECursorColor u_eCursorColor, unsigned long u_ulColor) {
  setColourKind(u_eCursorColor, u_ulColor);
  converted(kCursorFile, __LINE__, [&] {
    const ComPtr<IGeneralSettings> store = veyra::settingsStoreOrNone();
    if (!store) return;
    VEYRA_CHECK(store->SetCursorColor(u_eCursorColor), store.Get());
    VEYRA_CHECK(store->SetLineColor(GetLineColor()), store.Get());
    InformObservers(ObserverEvent_CursorColorChanged, nullptr, 0);
  });
}

void GCursorManager::SetLineStyle(_ELineStyle u_eLineStyle) {
  setStyle(u_eLineStyle);
  converted(kCursorFile, __LINE__, [&] {
    const ComPtr<IGeneralSettings> store = veyra::settingsStoreOrNone();
    if (!store) return;
    VEYRA_CHECK(store->SetLineStyle(u_eLineStyle), store.Get());
    InformObservers(ObserverEvent_LineStyleChanged, nullptr, 0);
  });
}

void GCursorManager::SetNextColor() {
  const _ECursorColor kind = GetCursorColor();
  const _ELineStyle style = GetLineStyle();
  _ECursorColor nextKind = CursorColor_Black;
  _ELineStyle nextStyle = LineStyle_Normal;
  if (kind == CursorColor_Black && style == LineStyle_Normal) {
    nextKind = CursorColor_White;
  } else if (kind == CursorColor_White && style == LineStyle_Normal) {
    nextStyle = LineStyle_Stippled;
  } else if (kind == CursorColor_Black && style == LineStyle_Stippled) {
    nextKind = CursorColor_Color;
  }
  setColourKind(nextKind, GetLineColor());
  setStyle(nextStyle);
  converted(kCursorFile, __LINE__, [&] {
    const ComPtr<IGeneralSettings> store = veyra::settingsStoreOrNone();
    if (!store) return;
    VEYRA_CHECK(store->SetCursorColor(nextKind), store.Get());
    VEYRA_CHECK(store->SetLineColor(GetLineColor()), store.Get());
    VEYRA_CHECK(store->SetLineStyle(nextStyle), store.Get());
    InformObservers(ObserverEvent_CursorColorChanged, nullptr, 0);
    InformObservers(ObserverEvent_LineStyleChanged, nullptr, 0);
  });
}

void GCursorManager::SetNextType() {
  _ECursorType type = GetCursorType();
  if (type >= CursorType_Arrow && type < CursorType_Shape)
    type = _ECursorType(type + 1);
  else if (type == CursorType_Shape)
    type = CursorType_Arrow;
  SetCursorType(type);
}
