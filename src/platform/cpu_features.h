#pragma once
// What the processor runs beyond the build's baseline, asked once per process; the vector
// kernels pick their widest form from it.
namespace veyra {

#if defined(__x86_64__) || defined(__i386__)
inline bool haveAvx2() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
}
// AVX-512 with byte and word elements (F and BW).
inline bool haveAvx512bw() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  }();
  return have;
}
#else
inline bool haveAvx2() { return false; }
inline bool haveAvx512bw() { return false; }
#endif

}  // namespace veyra
