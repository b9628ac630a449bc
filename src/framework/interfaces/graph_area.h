/*
 * Declares the two interfaces of the graph editor and the class id that creates it. Curve data
 * goes through IGraphArray: a host sets scaling, values, unit texts and spline points there and
 * reads the curve back from it. IGraphArea holds appearance and editing rules, such as colours,
 * limits, buttons and the locks on spline points. Both address the same control, so a host that
 * holds one interface asks for the other by QueryInterface.
 */
#pragma once
// The graph editor of the curve dialogs: up to four graphs of 16-bit values over one index
// range, graph 0 edited by mouse, value fields, buttons and spline points. Hosts create it by
// class id (controls/frame/control_registry.h), set and read the curves through IGraphArray,
// configure it through IGraphArea, and hear its two events on the control (CGraphArea).
#include <QString>

#include "framework/interfaces/output_modes.h"  // _ERasterGraphMode
#include "platform/guid.h"
#include "platform/sys_colors.h"
#include "platform/unknown.h"

enum _EGraphType : int {
  GraphType_Spectral = 0,
  GraphType_ToneCorrection = 1,
  GraphType_Output = 2,
  GraphType_Emboss = 3,
  GraphType_FlexoDepth = 4,
};

// This id differs from IGraphArea's interface id in one digit: the first group ends in AD3 here
// and in AD2 there. Creation takes this one, QueryInterface the other.
constexpr CLSID CLSID_GraphArea = GUID::parse("{14C75AD3-770D-11D3-82A7-00902788CF66}");

// Every graph argument is an index 0 to 3; one outside that range is E_INVALIDARG.
struct IGraphArray : IUnknown {
  VEYRA_INTERFACE(IGraphArray, IUnknown, "{32199F40-7A32-11D3-82A8-00902788CF66}")
  virtual HRESULT SetGraphScaling(double u_dbFactorX, double u_dbFactorY, short u_shGraphCount) = 0;
  // A size or (graph 0's) maximum below 1, or no values: E_INVALIDARG, nothing changed.
  virtual HRESULT SetGraphArray(short u_shGraphArraySize, short u_shGraphMaxValue, unsigned short* u_pusGraphArray,
                                short u_shGraphCount) = 0;
  // The values come back in a block of the task allocator, only together with the size.
  virtual HRESULT GetGraphArray(short* u_shGraphArraySize, short* u_shGraphMaxValue, unsigned short** u_ppusGraphArray,
                                short u_shGraphCount) = 0;
  // The Y unit is set per graph, while SetGraphUnitX takes no graph argument because the graphs
  // share one index range.
  virtual HRESULT SetGraphUnitY(const QString& u_Text, const QString& u_Unit, short u_shGraphCount) = 0;
  virtual HRESULT GetGraphUnitY(QString* u_pText, QString* u_pUnit, short u_shGraphCount) = 0;
  virtual HRESULT SetGraphUnitX(const QString& u_Text, const QString& u_Unit) = 0;
  virtual HRESULT GetGraphUnitX(QString* u_pText, QString* u_pUnit) = 0;
  virtual HRESULT SetText(const QString& u_Text) = 0;
  virtual HRESULT GetText(QString* u_pText) = 0;
  // One size serves all graphs, but maxima and value pointers come one per graph. For 3 graphs of
  // 256 values, pass three maxima and three pointers to 256 values each.
  virtual HRESULT SetAllGraphArrays(short u_shGraphAmount, short u_shGraphArraySize, short* u_pshGraphMaxValue,
                                    unsigned short** u_ppusGraphArray) = 0;
  virtual HRESULT SetMeasureLines(short u_shArraySize, unsigned short* u_pusArray, unsigned int u_uiGraphSize) = 0;
  // The graph index is unsigned here, unlike in the calls above, so a -1 arrives as 65535 and
  // falls outside 0 to 3.
  virtual HRESULT SetAxesDescription(short u_shArraySize, const QString* u_pbstrArray,
                                     unsigned short u_usGraphCount) = 0;
  virtual HRESULT SetAllSplinePoints(unsigned int uiNrOfSplinePoints, unsigned short* pusSplinePointArray,
                                     char bUpdate) = 0;
  virtual HRESULT GetAllSplinePoints(unsigned int* u_puiNrOfSplinePoints, unsigned short** pusSplinePointArray) = 0;
  virtual HRESULT SetCurveChange() = 0;
  virtual HRESULT ShowPercent(long u_boX, long u_boY) = 0;
  virtual HRESULT ShowPercentX(long u_boX) = 0;
  virtual HRESULT HideEditFields(long u_boHide) = 0;
};

// Switches cross as long, so a getter needs the address of a long, not of a bool or an int.
struct IGraphArea : IUnknown {
  VEYRA_INTERFACE(IGraphArea, IUnknown, "{14C75AD2-770D-11D3-82A7-00902788CF66}")
  virtual HRESULT put_GraphPenSize(short v) = 0;
  virtual HRESULT put_MinMaxPenSize(short v) = 0;
  virtual HRESULT put_MinMaxColor(COLORREF v) = 0;
  virtual HRESULT get_MaxX(short* v) = 0;
  virtual HRESULT put_MaxX(short v) = 0;
  virtual HRESULT get_MaxY(short* v) = 0;
  virtual HRESULT put_MaxY(short v) = 0;
  virtual HRESULT get_MinX(short* v) = 0;
  virtual HRESULT put_MinX(short v) = 0;
  virtual HRESULT get_MinY(short* v) = 0;
  virtual HRESULT put_MinY(short v) = 0;
  // The colour comes first and the graph second. Both are integers, so swapped arguments still
  // compile.
  virtual HRESULT put_GraphColor(COLORREF u_GraphColor, short graph) = 0;
  virtual HRESULT get_HorizontalNrOfLines(short* v) = 0;
  virtual HRESULT get_VerticalNrOfLines(short* v) = 0;
  // The position comes before the graph: (2, 0) is the value at index 2 of graph 0. The result is
  // a signed short, which can hold a 16-bit value of 40000 only as -25536.
  virtual HRESULT get_GraphValue(short u_shIndex, short u_shGraphCount, short* u_pshGraphValue) = 0;
  virtual HRESULT put_GraphValue(short u_shIndex, short u_shGraphCount, short value) = 0;
  virtual HRESULT InterpolateGraph(short u_shIndex, unsigned short u_usInterpolateLeft,
                                   unsigned short u_usInterpolateRigth) = 0;
  virtual HRESULT get_MultiGraph(long* v) = 0;
  virtual HRESULT put_MultiGraph(long v) = 0;
  virtual HRESULT get_Advanced(long* v) = 0;
  virtual HRESULT put_Advanced(long v) = 0;
  // In spite of the put prefix, this and put_ShowGraph take a graph index, not a switch: passing 0
  // names graph 0 and does not mean off.
  virtual HRESULT put_HideGraph(short graph) = 0;
  virtual HRESULT put_ShowGraph(short graph) = 0;
  virtual HRESULT get_SendAlwaysValueChangedEvent(long* v) = 0;
  virtual HRESULT put_SendAlwaysValueChangedEvent(long v) = 0;
  // All four switches are replaced at once, in the order min X, max X, min Y, max Y. To change
  // one, read the others with GetShowMinMax and pass them back.
  virtual HRESULT SetShowMinMax(long u_boShowMinX, long u_boShowMaxX, long u_boShowMinY, long u_boShowMaxY) = 0;
  virtual HRESULT GetShowMinMax(long* minX, long* maxX, long* minY, long* maxY) = 0;
  virtual HRESULT get_EnableControl(long* v) = 0;
  virtual HRESULT put_EnableControl(long v) = 0;
  virtual HRESULT get_ShowUnitsInPercent(long* v) = 0;
  virtual HRESULT put_ShowUnitsInPercent(long v) = 0;
  // Enabling and showing a button are separate properties, so a host that wants a usable button
  // has to consider both.
  virtual HRESULT get_EnableInvertButton(long* v) = 0;
  virtual HRESULT put_EnableInvertButton(long v) = 0;
  virtual HRESULT get_ShowInvertButton(long* v) = 0;
  virtual HRESULT put_ShowInvertButton(long v) = 0;
  virtual HRESULT get_MoveRound(long* v) = 0;
  virtual HRESULT put_MoveRound(long v) = 0;
  virtual HRESULT get_EnableSmoothButton(long* v) = 0;
  virtual HRESULT put_EnableSmoothButton(long v) = 0;
  virtual HRESULT get_ShowSmoothButton(long* v) = 0;
  virtual HRESULT put_ShowSmoothButton(long v) = 0;
  virtual HRESULT get_ShowPresetButton(long* v) = 0;
  virtual HRESULT put_ShowPresetButton(long v) = 0;
  virtual HRESULT get_EnablePresetButton(long* v) = 0;
  virtual HRESULT put_EnablePresetButton(long v) = 0;
  virtual HRESULT get_GraphType(_EGraphType* v) = 0;
  virtual HRESULT put_GraphType(_EGraphType v) = 0;
  virtual HRESULT GetRasterGraphMode(_ERasterGraphMode* u_pMode) = 0;
  // Horizontal and vertical editing are locked by separate calls, and adding and deleting points
  // by two more, so restricting one leaves the others to be set on their own.
  virtual HRESULT LockSplineHorzEdit(long u_boLock) = 0;
  virtual HRESULT LockFirstLastSplinePoint(long u_boLock) = 0;
  virtual HRESULT EnableSplinePointDelete(long u_boEnable) = 0;
  virtual HRESULT EnableSplinePointAdd(long u_boEnable) = 0;
  virtual HRESULT SetRasterGraphMode(_ERasterGraphMode u_eRasterGraphMode) = 0;
  virtual HRESULT EnableInputForXaxis(long u_boX) = 0;
  virtual HRESULT LockSplineVertEdit(long u_boLock) = 0;
  virtual HRESULT EnableSplineButton(long u_bEnableSplineButton) = 0;
  virtual HRESULT get_ShowInvertHorizontalButton(long* v) = 0;
  virtual HRESULT put_ShowInvertHorizontalButton(long v) = 0;
  virtual HRESULT GetSplineButtonState(long* u_boState) = 0;
  virtual HRESULT RecalcSplinePoints(long u_boValue) = 0;
  virtual HRESULT get_EnableInvertHorizontalButton(long* v) = 0;
  virtual HRESULT put_EnableInvertHorizontalButton(long v) = 0;
};
