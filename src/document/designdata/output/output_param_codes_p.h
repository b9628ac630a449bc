/*
 * Declares the conversions the record uses on saving and loading, the legacy ones for bodies whose
 * main ID lacks the 64 bit length flag.
 */
#pragma once
// The codes the stored forms of the output parameters keep their values in.
#include <cstdint>
#include <vector>

#include "document/designdata/output/output_param_rules.h"
#include "framework/interfaces/output_param_reg.h"

namespace veyra::designdata::codes {

// Both directions need the same graph size: above 256 entries the scale changes from 255 to 4095.
std::uint16_t levelCode(double level, std::size_t graphEntries);
double levelFromCode(std::uint16_t code, std::size_t graphEntries);
std::uint16_t legacyLevelCode(double level);
double levelFromLegacyCode(std::uint16_t code);

std::uint32_t rasterModeCode(int mode);
std::uint32_t legacyRasterModeCode(int mode);
_ERasterMode rasterModeFromLegacy(std::uint32_t code);
std::uint32_t correctionCode(int corr);
std::uint32_t legacyCorrectionCode(int corr);
_ERasterCorr correctionFromLegacy(std::uint32_t code);

std::uint32_t legacyOutputModeCode(int mode);
_EOutputMode outputModeFromLegacy(std::uint32_t code);

// 255 values on a 0..254 scale, reversed.
std::vector<std::uint16_t> legacyGraph(const std::vector<std::uint16_t>& graph);
// Gives 256 entries with the order turned back and the first one 0.
std::vector<std::uint16_t> graphFromLegacy(const std::vector<std::uint16_t>& stored);

}  // namespace veyra::designdata::codes
