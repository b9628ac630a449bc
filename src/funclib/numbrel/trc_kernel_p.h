// The vector body of the colour row blends (trc_rows_p.h), included once per instruction
// set with VEYRA_TRC_KERNEL, VEYRA_TRC_OPS and VEYRA_TRC_FN defined as for grey_kernel_p.h.
// No include guard: included once per instruction set.

struct VEYRA_TRC_KERNEL {
  using O = VEYRA_TRC_OPS;
  using V = typename O::V;

  // The effective alpha of each pixel's four 16-bit lanes, 0 in the alpha lane so the
  // destination keeps its alpha byte.
  template <class Mix>
  VEYRA_TRC_FN V alpha(V s, V op, V colourLanes, bool fromSource) {
    if (!fromSource) return op;
    const V p = O::mullo16(op, O::spread4(s));
    V a;
    if constexpr (std::is_same_v<Mix, PackedMix>) a = O::template shr16<8>(p);
    else a = O::template shr16<8>(O::add16(O::add16(p, O::set16(1)), O::template shr16<8>(p)));
    return O::and_(a, colourLanes);
  }

  // Byte mix in 16-bit lanes, the arithmetic of mixBytePlain and mixBytePacked.
  template <class Mix>
  VEYRA_TRC_FN V mix(V d, V s, V a) {
    if constexpr (std::is_same_v<Mix, PackedMix>) {
      const V n = O::add16(O::mullo16(d, O::sub16(O::set16(256), a)), O::mullo16(s, a));
      return O::template shr16<8>(n);
    } else {
      const V up = O::add16(O::and_(O::gt16(d, s), O::set16(254)), O::set16(1));
      const V n = O::add16(O::add16(O::mullo16(d, O::sub16(O::set16(255), a)), O::mullo16(s, a)), up);
      return O::mulhi16(n, O::set16(257));
    }
  }

  // Pixels [0, returned) of the row; the alpha is opacity scaled by the source's alpha
  // byte, or `constant` for every pixel.
  template <class Mix>
  VEYRA_TRC_FN unsigned row(std::uint32_t* dst, const std::uint32_t* src, unsigned n,
                            unsigned opacity, bool fromSource, unsigned constant) {
    constexpr unsigned W = O::kBytes / 4;
    const V colourLanes = O::lo8(O::set32(0x00FFFFFF));
    const V op = fromSource ? O::set16(int(opacity)) : O::and_(O::set16(int(constant)), colourLanes);
    unsigned i = 0;
    for (; i + W <= n; i += W) {
      const V d = O::load(dst + i), s = O::load(src + i);
      const V sl = O::lo8(s), sh = O::hi8(s);
      const V lo = mix<Mix>(O::lo8(d), sl, alpha<Mix>(sl, op, colourLanes, fromSource));
      const V hi = mix<Mix>(O::hi8(d), sh, alpha<Mix>(sh, op, colourLanes, fromSource));
      O::store(dst + i, O::narrow16(lo, hi));
    }
    return i;
  }
};
