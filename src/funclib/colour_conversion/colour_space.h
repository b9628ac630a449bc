#pragma once
// Conversions of single colours between XYZ (white Y = 100, relative to the D65 white of
// the 10 degree observer unless named otherwise), Lab, LCh, xyY, HSV and display RGB,
// and colour differences. Each takes three floats in and writes three floats out.
struct IICC;

void XYZToLab(const float* in, float* out);
void LabToXYZ(const float* in, float* out);
void XYZ_D50ToLab_D50(const float* in, float* out);
void XYZ1ToLab(const float* in, float* out);  // XYZ1: white Y = 1
void LabToXYZ1(const float* in, float* out);
void LabToLch(const float* in, float* out);  // hue in degrees within -180..180
void LchToLab(const float* in, float* out);
void XYZToLch(const float* in, float* out);
void LchToXYZ(const float* in, float* out);
void xyY1ToXYZ1(const float* in, float* out);
void XYZ1ToxyY1(const float* in, float* out);
void RGBToHSV(const float* in, float* out);  // RGB 0..255 to H 0..360, S and V 0..1
void HSVToRGB(const float* in, float* out);

// Through the display transforms (the library must be initialised); failures throw 4600.
void RGBToXYZ(const float* in, float* out);
void RGBToLab(const float* in, float* out);
void XYZToRGB(const float* in, float* out);
// One XYZ16 triple (D65) to display RGB 0..65535.
void XYZToRGB(const unsigned short* in, float* out);
// Passes a colour through the caller's colour transform manager (D50 Lab in and out of
// its Little CMS profiles).
void LabToLab(IICC* transform, const float* in, float* out, int intent);

double DeltaE(const float* lab1, const float* lab2);
// CMC l:c difference; the first colour is the reference.
double DeltaCMC(const float* reference, const float* sample, double l, double c);
