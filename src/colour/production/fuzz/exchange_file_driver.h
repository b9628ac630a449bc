#pragma once
// Hands a byte block to a production store as its XML file, written into `folder`:
// ReadSimulationFile to the simulation-process store (listed; each simulation of each customer
// imported under a scratch name and removed again), ReadRasterFile to the raster list (imported
// into it). A refusal must leave the stored rows as they were. True when the file was read
// whole.
#include <QString>
#include <cstddef>
#include <cstdint>

struct ISimulatorAccess;
struct INelcourt;

namespace veyra::production {
bool ReadSimulationFile(ISimulatorAccess* store, const QString& folder, const std::uint8_t* data, std::size_t size);
bool ReadRasterFile(INelcourt* list, const QString& folder, const std::uint8_t* data, std::size_t size);
}  // namespace veyra::production
