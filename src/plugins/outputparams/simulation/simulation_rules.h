#pragma once
// The simulation window's arithmetic apart from its controls: the tone graph a stored graph
// gives on a screen, the spot size entries of a resolution, how a stored printer or
// resolution finds its entry, and the lines that name the differences from a stored process.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/memory.h"

namespace veyra::outputparams {

// A block the task allocator handed over, freed with it.
struct TaskFree {
  void operator()(unsigned short* p) const { CoTaskMemFree(p); }
};
using TaskArray = std::unique_ptr<unsigned short, TaskFree>;

// The graph control's values for a stored graph g of s values on n shades (n = s without a
// screen): one value on 2 shades (the last stored one, 4095 in two-level); else n − 1 values:
// in two-level 4095 from the level's threshold on, else the stored graph without its leading
// entry when it has n values, or sampled from its first entry. An empty stored graph gives
// zeros (4095 on two shades in two-level).
std::vector<unsigned short> simulationGraphValues(const unsigned short* g, int s, int n, bool twoLevel, double level);

// The eight spot sizes of a resolution (dots per inch): inches "%.5f" in unit mode 1, else
// millimetres "%.3f"; none at a resolution of 0 or less.
QStringList spotSizeTexts(double resolution, short unitMode);

// Where a stored text lands among the entries: the entry equal to it, else the first that
// begins with it (case-blind, as a combo box searches), else none (-1). Exact is false for a
// prefix or for none.
struct EntryMatch {
  int index = -1;
  bool exact = false;
};
EntryMatch matchEntry(const QStringList& entries, const QString& stored);

// The lines of a '#'-separated text whose index has its bit set in flags, one a line.
QString differenceLines(const QString& text, std::uint64_t flags);

}  // namespace veyra::outputparams
