#pragma once
// The process-wide services a print surface needs: the settings store, the text manager, the
// memory manager, the coordinate pool, the observer service and the colour conversion library.
// The surface of the out-of-process slot creates and publishes those that are missing, as the
// first surface of a surrogate process would; at its end it revokes only what it published
// itself, so the program's own services stay.
namespace veyra::print {

class SurfaceServices {
 public:
  explicit SurfaceServices(bool publishMissing);
  ~SurfaceServices();
  SurfaceServices(const SurfaceServices&) = delete;
  SurfaceServices& operator=(const SurfaceServices&) = delete;

 private:
  void revoke();

  bool settings_ = false, texts_ = false, memory_ = false, coords_ = false, observer_ = false, colour_ = false;
};

}  // namespace veyra::print
