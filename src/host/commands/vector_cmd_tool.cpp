// What a vector change asks of the edit tool and the view: the tool's undo mode, update
// area, command name and next command id, and the view's vector focus and redraw.
#include "framework/interfaces/coord.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/text_manager.h"
#include "services/service_registry/service_registry.h"
#include "vector_cmd_p.h"

namespace veyra::commands {
namespace {

constexpr unsigned int kNoFocus = 0xFFFFFFFF;

// The text numbers of the command names of the change kinds 0 to 11.
constexpr int kKindTexts[] = {145, 146, 147, 425, 426, 427, 428, 452, 456, 457, 458, 496};

QString kindText(VectorChange kind) {
  QString text;
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) texts->GetString(kKindTexts[kind], &text);
  return text;
}

}  // namespace

InsertPlace focusPlace(IVeyraView* view, IVectorObjList* list) {
  InsertPlace place;
  if (!view) return place;
  ComPtr<IVectorGrpList> groups;
  unsigned int index = kNoFocus;
  const HRESULT hr = view->GetVectorFocusInfo(groups.ReleaseAndGetAddressOf(), &index);
  if (hr == E_NOTIMPL) return place;
  VEYRA_CHECK(hr, view);
  if (index == kNoFocus) return place;
  place.focused = true;
  if (!groups) {
    place.index = index + 1;  // after the focused object
    return place;
  }
  _SimpleGroupInfo info;
  VEYRA_CHECK(groups->GetGroupInfo(index, &info), groups.Get());
  place.groups = groups;
  place.groupIdx = index;
  if (info.m_uiStartIdx == kNoFocus) {
    VEYRA_CHECK(list->GetNrOfObjects(&place.index), list);
  } else {
    // A clipping group keeps its clip path first: the objects go right behind it.
    place.index = info.m_boClippedGroup ? info.m_uiStartIdx + 1 : info.m_uiEndIdx + 1;
  }
  return place;
}

QString vectorCommandName(IVectorObj* object, VectorChange kind) {
  const QString text = kindText(kind);
  QString name;
  unsigned int id = 0;
  if (FAILED(object->GetCommandNameAndID(&name, &id)) || name.isEmpty()) return text;
  // A text that brings its own separator is not given a second one.
  return text.left(3).contains(QLatin1Char(',')) ? name + text : name + QStringLiteral(", ") + text;
}

_EUndoMode toolUndoMode(IVectorObj* object) {
  _EUndoMode mode = UndoMode_AllByHost;
  const HRESULT hr = object->GetUndoMode(&mode);
  if (hr == E_NOTIMPL) return UndoMode_AllByHost;
  VEYRA_CHECK(hr, object);
  return mode;
}

void uniteObjectArea(CCommandParam& record, IVectorObj* object, double resX, double resY) {
  ComPtr<ICoordPair> c1, c2;
  DllGetCoordPairSetRes(c1.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__, resX, resY);
  DllGetCoordPairSetRes(c2.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__, resX, resY);
  if (!c1 || !c2) VEYRA_THROW(CVeyraException::NullPointer);
  _EUpdateMode mode = UpdateMode_All;
  const HRESULT hr = object->GetUpdateRect(c1.Get(), c2.Get(), &mode);
  if (hr == E_NOTIMPL)
    mode = UpdateMode_All;
  else
    VEYRA_CHECK(hr, object);
  record.UniteUpdateArea(mode, c1.Get(), c2.Get());
}

void updateViewFor(IVeyraView* view, CCommandParam& record) {
  if (!view) return;
  switch (record.GetUpdateMode()) {
    case UpdateMode_None: return;
    case UpdateMode_Rect:
      VEYRA_CHECK(view->UpdateViewForFilePart(record.GetCorner1(), record.GetCorner2()), view);
      return;
    case UpdateMode_All: VEYRA_CHECK(view->UpdateView(), view); return;
  }
}

std::pair<double, double> resolutionOf(IPattern* pattern) {
  std::pair<double, double> res{1.0, 1.0};
  ComPtr<IRawData> raw;
  if (!pattern || FAILED(pattern->GetRawData(raw.ReleaseAndGetAddressOf())) || !raw) return res;
  VEYRA_CHECK(raw->GetResX(&res.first), raw.Get());
  VEYRA_CHECK(raw->GetResY(&res.second), raw.Get());
  return res;
}

void initTool(IVectorObj* object, _CmdHandle* handle, _EJobKind kind) {
  ComPtr<IPlugIn> tool;
  if (FAILED(queryInterface(object, tool.ReleaseAndGetAddressOf())) || !tool) return;
  const HRESULT hr = tool->InitCommand(handle, kind);
  if (FAILED(hr) && hr != E_NOTIMPL) VEYRA_CHECK(hr, tool.Get());
}

}  // namespace veyra::commands
