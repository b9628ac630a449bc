#pragma once
// The graph store: the named curves (presets) of each graph type, kept in the shared system
// database, so every workstation on it sees the same presets. A name is unique within its type
// and compared exactly; names are at most 50 characters.
#include <QString>
#include <QStringList>

#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_DBGraphs = GUID::parse("{D302E10B-C802-47CF-963A-EA0DEA245D22}");

struct IDBGraphs : IUnknown {
  VEYRA_INTERFACE(IDBGraphs, IUnknown, "{453297D0-9B60-4909-B103-0A5999FDFBF9}")
  // The names of the type's presets, in name order.
  virtual HRESULT GetGraphNames(short u_shType, QStringList* u_pNames) = 0;
  // The curve: its maximum, count and values (a block of *count ints the caller frees with
  // CoTaskMemFree). A preset that is not there is error 6; one stored damaged (a count or
  // maximum below 1, fewer values than its count) error 8.
  virtual HRESULT ReadGraph(short u_shType, const QString& u_name, int* u_pMax, int* u_pCount, int** u_ppValues) = 0;
  // Stores the curve under the name, replacing a preset of that name in the same write.
  // A count or maximum below 1, no values, or a name empty or over 50 characters: E_INVALIDARG.
  virtual HRESULT WriteGraph(short u_shType, const QString& u_name, int u_max, int u_count, const int* u_pValues) = 0;
  virtual HRESULT DeleteGraph(short u_shType, const QString& u_name) = 0;
  // A name that another preset of the type has already is refused (error 4), as is one over 50
  // characters (E_INVALIDARG).
  virtual HRESULT RenameGraph(short u_shType, const QString& u_old, const QString& u_new) = 0;
};
