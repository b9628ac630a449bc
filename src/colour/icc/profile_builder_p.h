#pragma once
// The steps both printer profile writers share: the header and texts, 16-bit luts with their
// curves, linked tags, the gamut table and the bytes of the finished profile. Each throws
// 4163 with Little CMS's reason.
#include <QByteArray>
#include <vector>

#include "device_table_p.h"
#include "media_points_p.h"
#include "profile_tags_p.h"
#include "profile_writer_p.h"

namespace veyra::icc {

// A version 2 RGB-to-Lab printer profile with its desc, cprt, dmdd and scrd texts.
ProfilePtr startPrinterProfile(LcmsSession& s, const OwnProfileTexts& texts);
void writeMediaPoints(LcmsSession& s, cmsHPROFILE h, const MediaPoints& media);
// Input curves, a grid of points per input (first input slowest) and output curves.
PipelinePtr lut16(LcmsSession& s, int points, const std::vector<cmsUInt16Number>& grid,
                  const std::vector<Shape>& inputShapes, const std::vector<Shape>& outputShapes);
// Writes the lut as sig and links link0 and link2 to it.
void writeLinkedLut(LcmsSession& s, cmsHPROFILE h, cmsTagSignature sig, const PipelinePtr& pipe, cmsTagSignature link0,
                    cmsTagSignature link2);
// The 50-point gamut table, 1 where outOfGamut answers true.
void writeGamutLut(LcmsSession& s, cmsHPROFILE h, const GamutQuestion& outOfGamut);
QByteArray serialiseProfile(LcmsSession& s, cmsHPROFILE h);

}  // namespace veyra::icc
