// The function interface of a spectrophotometer driver library: the records the caller owns
// and the seventeen functions it binds by name. Plain C types only; BOOL is 32 bits.
#pragma once

#include <cstdint>

extern "C" {

typedef int32_t LUMETRA_BOOL;
typedef void* LUMETRA_HANDLE;

struct LumetraText {
  int32_t size;  // bytes of text; the driver writes at most size - 1 characters and a NUL
  char* text;
};

struct LumetraVersion {
  int32_t version;
  LumetraText description;
};

struct LumetraSample {
  int32_t wavelength;  // nanometres
  float reflectance;   // percent
};

struct LumetraSpectrum {
  int32_t count;
  LumetraSample* samples;
};

// The measuring geometry; 0 in a member leaves that option alone in Lumetra_setOptions.
struct LumetraOptions {
  int32_t area;      // 1, 2 or 4
  int32_t uvLight;   // 1 or 2
  int32_t specular;  // 1 included, 2 excluded
};

// Calibration record positions and the states the caller sets and the driver leaves.
enum LumetraCalibrationField : int32_t {
  LumetraCalibrationArea = 0,
  LumetraCalibrationStandard = 3,
  LumetraCalibrationState = 4,
  LumetraCalibrationFields = 5,
};
enum LumetraCalibrationState : int32_t {
  LumetraCalibrationStart = 0,
  LumetraCalibrationNextStep = 1,
  LumetraCalibrationFailed = 2,
  LumetraCalibrationDone = 3,
};

#define LUMETRA_EXPORT __attribute__((visibility("default")))

LUMETRA_EXPORT void Lumetra_getVersion(LumetraVersion* version);
LUMETRA_EXPORT void Lumetra_getType(LumetraText* type);
LUMETRA_EXPORT LUMETRA_HANDLE Lumetra_create(void);
LUMETRA_EXPORT void Lumetra_destroy(LUMETRA_HANDLE handle);
LUMETRA_EXPORT int32_t Lumetra_getErrorCode(LUMETRA_HANDLE handle);
LUMETRA_EXPORT void Lumetra_getErrorInfo(LUMETRA_HANDLE handle, LumetraText* info);
LUMETRA_EXPORT void Lumetra_clearError(LUMETRA_HANDLE handle);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_open(LUMETRA_HANDLE handle, const char* options);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_close(LUMETRA_HANDLE handle);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_read(LUMETRA_HANDLE handle, LUMETRA_BOOL* measured, float* lab, int32_t* count);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_getNumberOfReflections(LUMETRA_HANDLE handle, int32_t* count);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_readSpectrum(LUMETRA_HANDLE handle, LUMETRA_BOOL* measured,
                                                 LumetraSpectrum* spectrum, int32_t* count);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_isCalibrated(LUMETRA_HANDLE handle, LUMETRA_BOOL* calibrated);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_calibrate(LUMETRA_HANDLE handle, int32_t* record);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_getOptionMasks(LUMETRA_HANDLE handle, int32_t* masks);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_setOptions(LUMETRA_HANDLE handle, const LumetraOptions* options);
LUMETRA_EXPORT LUMETRA_BOOL Lumetra_getStatus(LUMETRA_HANDLE handle, LumetraOptions* options);

}  // extern "C"
