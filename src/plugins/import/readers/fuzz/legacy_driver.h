#pragma once
// Imports a byte block as a file of the older generations' readers, as the import command
// does: header, a design of the header's size, preparation and lines. A damaged file is an
// error, never a crash or a read beyond its bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include <QString>

#include "framework/interfaces/veyra_create.h"
#include "platform/com_ptr.h"

namespace veyra::import {
// The suffixes the first byte of an input selects (modulo their count); the file is the rest.
std::span<const char* const> legacySuffixes();
// Answers the number of lines imported.
unsigned ImportLegacyFile(const std::uint8_t* data, std::size_t size);
// The same for the Tessarow designs (".t32", ".g08", ".d08", ".d16"), which are tag files.
std::span<const char* const> tessarowSuffixes();
unsigned ImportTessarowFile(const std::uint8_t* data, std::size_t size);
// The same with the given filter, the bytes written as the named file of a fresh folder.
unsigned ImportFuzzFile(ComPtr<IVeyraCreate> filter, const QString& name, const std::uint8_t* data, std::size_t size);
}  // namespace veyra::import
