#pragma once
// Labelling of connected objects, contour tracing and object features, for 8-bit images
// and for images of 32-bit signed integers.
#include <atomic>

namespace veyra::pixel_maths {

struct CPoint {
  int x = 0;
  int y = 0;
};

// One record per object; the fields after the histogram belong to the caller.
struct SFeature {
  int area = 0;
  double centreX = 0;
  double centreY = 0;
  double orientation = 0;  // radians in [-pi, pi)
  double contourLength = 0;
  double roundness = 0;  // 1 for a perfect disc
  int histogram[256] = {};
};

enum EFeaturesNeeded {
  Feature_Area = 0x01,
  Feature_Centre = 0x02,
  Feature_Orientation = 0x04,
  Feature_Contour = 0x10,
  Feature_Histogram = 0x20,
  Feature_All = 0x37,
};

// Labels every region of objectValue with successive colours; the count of objects.
int ColorBinaryObjects(unsigned char* image, int width, int height, int x, int y, int w, int h, unsigned char skipValue,
                       unsigned char objectValue, unsigned char firstColour, bool ascending, unsigned char limit);
int ColorBinaryObjects(int* image, int width, int height, int x, int y, int w, int h, int skipValue, int objectValue,
                       int firstColour, bool ascending, int limit);

// Four-connected flood fill of the seed's region inside the rectangle.
int Fill(unsigned char* image, int width, int height, int seedX, int seedY, int x, int y, int w, int h,
         unsigned char colour, int* count);
int Fill(int* image, int width, int height, int seedX, int seedY, int x, int y, int w, int h, int colour, int* count);

// Traces the contour of value from start; the length of the path through the points.
double FollowContour(const unsigned char* image, const unsigned char* start, int width, int height, int x, int y, int w,
                     int h, unsigned char value, CPoint* points, int* count);
double FollowContour(const int* image, const int* start, int width, int height, int x, int y, int w, int h, int value,
                     CPoint* points, int* count);

// Process-wide angle tables of the orientation; -1 while already built or out of memory.
int InitFeatureTables(int marker, double bins);
int ReleaseFeatureTables();

// Measures objects firstLabel .. firstLabel + n - 1. cancel, when given, is polled while
// measuring; a set flag ends with -1 and aborted = 1.
int MultiObjectFeatureExtract(const unsigned char* labels, int width, int height, int x, int y, int w, int h,
                              const unsigned char* second, unsigned char firstLabel, int n, SFeature* features,
                              int needed, unsigned char* aborted, const std::atomic<bool>* cancel = nullptr);
int MultiObjectFeatureExtract(const int* labels, int width, int height, int x, int y, int w, int h, const int* second,
                              int firstLabel, int n, SFeature* features, int needed, unsigned char* aborted,
                              const std::atomic<bool>* cancel = nullptr);

}  // namespace veyra::pixel_maths
