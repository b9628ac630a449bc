#pragma once
// Reads a byte block through every archiver's loads, the way the design objects and the
// settings do: as a design file in both byte orders (the whole chain record by record,
// searches, loads at absolute positions), as a plain binary archive, as lines of the text
// and XML archivers, as the registry archiver's stored forms and as an XML registry
// document. Every failure must come as an exception of the library, never as a crash or a
// hang.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace veyra::tagfile {
void ReadTagRecords(const std::uint8_t* data, std::size_t size);
// The XML registry archiver alone: the document below several roots, every kind of value.
void ReadXmlRegistry(const std::uint8_t* data, std::size_t size);
void ReadXmlRegistry(const QString& path);
}  // namespace veyra::tagfile
