#pragma once
// Reading the calibration database's XML exchange files (the PCP and FLEXO files).
#include <QString>
#include <pugixml.hpp>

#include "platform/unknown.h"

namespace veyra::calibration {

// The results of the readers that carry no error record.
inline constexpr HRESULT kNotAnExchangeFile = static_cast<HRESULT>(-1);
inline constexpr HRESULT kNewerThanDatabase = static_cast<HRESULT>(-2);

// False when the file cannot be loaded or is no well-formed XML.
bool load(pugi::xml_document& doc, const QString& path);
// The element's text (empty for a missing element).
QString text(const pugi::xml_node& node);
// The attribute of a block; a block without it is error 3.
QString attributeOf(const pugi::xml_node& node, const char* attribute);
inline QString nameOf(const pugi::xml_node& node) { return attributeOf(node, "Name"); }

}  // namespace veyra::calibration
