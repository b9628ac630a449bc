// The vector body of the grey row kernels (grey_rows_p.h), included once per instruction
// set with VEYRA_GREY_KERNEL (the struct's name), VEYRA_GREY_OPS (its operations) and
// VEYRA_GREY_FN (the attributes of its functions) defined: functions built for AVX2 may
// only inline others built for it.
// No include guard: included once per instruction set.

struct VEYRA_GREY_KERNEL {
  using O = VEYRA_GREY_OPS;
  using V = typename O::V;

  // Alpha of 16-bit lanes holding 0..255.
  template <class Mix>
  VEYRA_GREY_FN V alpha(V cov, const Row& r, V op) {
    if (r.alpha == Alpha::Opacity) return op;
    if (r.alpha == Alpha::Coverage) return cov;
    const V p = O::mullo16(op, cov);
    if constexpr (std::is_same_v<Mix, PackedMix>)
      return O::template shr16<8>(p);
    else
      return O::template shr16<8>(O::add16(O::add16(p, O::set16(1)), O::template shr16<8>(p)));
  }

  // Coverage of 16-bit lanes after invert and flat.
  VEYRA_GREY_FN V coverage(V c, const Row& r) {
    if (r.flat) c = O::andnot(O::eq16(c, O::zero()), O::set16(255));
    if (r.invert) c = O::sub16(O::set16(255), c);
    return c;
  }

  // Byte mix in 16-bit lanes (see blend_rows_p.h for the plain form's rounding).
  template <class Mix>
  VEYRA_GREY_FN V mixBytes(V d, V s, V a) {
    if constexpr (std::is_same_v<Mix, PackedMix>) {
      const V n = O::add16(O::mullo16(d, O::sub16(O::set16(256), a)), O::mullo16(s, a));
      return O::template shr16<8>(n);
    } else {
      const V up = O::add16(O::and_(O::gt16(d, s), O::set16(254)), O::set16(1));
      const V n = O::add16(O::add16(O::mullo16(d, O::sub16(O::set16(255), a)), O::mullo16(s, a)), up);
      return O::mulhi16(n, O::set16(257));
    }
  }

  // floor(y / 255) of 32-bit lanes below 2^24.
  VEYRA_GREY_FN V div255(V y) {
    const V q = O::template shr32<8>(O::add32(O::add32(y, O::template shr32<8>(y)), O::template shr32<16>(y)));
    const V rem = O::sub32(y, O::sub32(O::template shl32<8>(q), q));
    return O::sub32(q, O::gt32(rem, O::set32(254)));
  }

  // Plain mix of 16-bit pixels: d + (s - d) x a / 255 truncated toward zero.
  VEYRA_GREY_FN V mixWords(V d, V s, V a) {
    const V down = O::subs16(d, s);
    const V x = O::or_(O::subs16(s, d), down);
    const V neg = O::andnot(O::eq16(down, O::zero()), O::set16(-1));
    const V lo = O::mullo16(x, a), hi = O::mulhi16(x, a);
    const V q = O::narrow32(div255(O::lo16(lo, hi)), div255(O::hi16(lo, hi)));
    return O::sub16(O::add16(d, O::xor_(q, neg)), neg);
  }

  VEYRA_GREY_FN V finish(V v, V d, V s, const Row& r, V full, bool bytes) {
    const V zero = O::zero();
    if (r.twoLevel) v = O::andnot(bytes ? O::eq8(v, zero) : O::eq16(v, zero), full);
    if (r.skipZero) {
      const V keep = bytes ? O::eq8(s, zero) : O::eq16(s, zero);
      v = O::or_(O::and_(keep, d), O::andnot(keep, v));
    }
    return v;
  }

  template <class Mix>
  VEYRA_GREY_FN unsigned bytes(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* cov, unsigned n,
                               const Row& options) {
    // A copy the byte stores cannot alias, so its flags stay in registers.
    const Row r = options;
    constexpr unsigned W = O::kBytes;
    const V op = O::set16(int(r.opacity)), value = O::set8(int(r.value)), full = O::set8(int(r.full));
    unsigned i = 0;
    for (; i + W <= n; i += W) {
      const V d = O::load(dst + i);
      const V s = src ? O::load(src + i) : value;
      const V c = cov ? O::load(cov + i) : O::zero();
      const V dl = r.fromZero ? O::zero() : O::lo8(d), dh = r.fromZero ? O::zero() : O::hi8(d);
      const V lo = mixBytes<Mix>(dl, O::lo8(s), alpha<Mix>(coverage(O::lo8(c), r), r, op));
      const V hi = mixBytes<Mix>(dh, O::hi8(s), alpha<Mix>(coverage(O::hi8(c), r), r, op));
      O::store(dst + i, finish(O::narrow16(lo, hi), d, s, r, full, true));
    }
    return i;
  }

  VEYRA_GREY_FN unsigned words(std::uint16_t* dst, const std::uint16_t* src, const std::uint8_t* cov, unsigned n,
                               const Row& options) {
    const Row r = options;
    constexpr unsigned W = O::kBytes / 2;
    const V op = O::set16(int(r.opacity)), value = O::set16(int(r.value)), full = O::set16(int(r.full));
    unsigned i = 0;
    for (; i + W <= n; i += W) {
      const V d = O::load(dst + i);
      const V s = src ? O::load(src + i) : value;
      const V c = cov ? O::loadHalfWiden(cov + i) : O::zero();
      const V v = mixWords(r.fromZero ? O::zero() : d, s, alpha<PlainMix>(coverage(c, r), r, op));
      O::store(dst + i, finish(v, d, s, r, full, false));
    }
    return i;
  }
};
