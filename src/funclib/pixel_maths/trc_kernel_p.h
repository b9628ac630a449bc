// The vector body of the colour row blends (trc_rows_p.h), included once per instruction
// set with VEYRA_TRC_KERNEL, VEYRA_TRC_OPS and VEYRA_TRC_FN defined as for grey_kernel_p.h,
// and VEYRA_TRC_GREY the grey kernel of the same set, whose alpha and mix it uses.
// No include guard: included once per instruction set.

struct VEYRA_TRC_KERNEL {
  using O = VEYRA_TRC_OPS;
  using V = typename O::V;

  // The effective alpha of each pixel's four 16-bit lanes, 0 in the alpha lane so the
  // destination keeps its alpha byte: opacity scaled by the alpha byte as the grey rows
  // scale it.
  template <class Mix>
  VEYRA_TRC_FN V alpha(V s, V op, V colourLanes, bool fromSource) {
    if (!fromSource) return op;
    grey::Row r;
    r.alpha = grey::Alpha::Scaled;
    return O::and_(VEYRA_TRC_GREY::template alpha<Mix>(O::spread4(s), r, op), colourLanes);
  }

  // Byte mix in 16-bit lanes: the grey rows' mix, the arithmetic of mixBytePlain and
  // mixBytePacked.
  template <class Mix>
  VEYRA_TRC_FN V mix(V d, V s, V a) {
    return VEYRA_TRC_GREY::template mixBytes<Mix>(d, s, a);
  }

  // Pixels [0, returned) of the row; the alpha is opacity scaled by the source's alpha
  // byte, or `constant` for every pixel.
  template <class Mix>
  VEYRA_TRC_FN unsigned row(std::uint32_t* dst, const std::uint32_t* src, unsigned n, unsigned opacity, bool fromSource,
                            unsigned constant) {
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

  // The spread alpha of the pixels that lo8 and hi8 of a vector hold, from an alpha of at
  // most 255 in each 32-bit lane: one byte shuffle each under AVX2, where the shifts, ors and
  // unpacks took six.
  template <class X = V>
  VEYRA_TRC_FN void spreadHalves(X a, X& lo, X& hi) {
    if constexpr (sizeof(X) == 32) {
      const X l = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 4, -1, 4, -1, 4, -1, -1, -1, 0, -1, 0, -1, 0, -1, -1,
                                   -1, 4, -1, 4, -1, 4, -1, -1, -1);
      const X h = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, -1, -1, 12, -1, 12, -1, 12, -1, -1, -1, 8, -1, 8, -1, 8, -1, -1,
                                   -1, 12, -1, 12, -1, 12, -1, -1, -1);
      lo = _mm256_shuffle_epi8(a, l);
      hi = _mm256_shuffle_epi8(a, h);
    } else {
      const X spread = O::or_(a, O::or_(O::template shl32<8>(a), O::template shl32<16>(a)));
      lo = O::lo8(spread);
      hi = O::hi8(spread);
    }
  }

  // The most layers paintLayers takes in one call.
  static constexpr unsigned kLayers = 16;

  // Pixels [0, returned) of the row painted by `layers` (at most kLayers) coverage rows one
  // after another, each with its colour and opacity as paint paints it: the destination is
  // loaded and stored once for all of them and stays in 16-bit lanes between them (a mix
  // gives 0..255, so the narrowing and widening between two paints change nothing). With a
  // ground the destination is taken as filled with it and not read.
  template <class Mix>
  VEYRA_TRC_FN unsigned paintLayers(std::uint32_t* dst, const std::uint8_t* const* cov, const std::uint32_t* colours,
                                    const std::uint32_t* opacities, unsigned layers, unsigned n,
                                    const std::uint32_t* ground) {
    constexpr unsigned W = O::kBytes / 4;
    V cl[kLayers], ch[kLayers], op[kLayers];
    for (unsigned k = 0; k < layers; ++k) {
      const V c = O::set32(static_cast<int>(colours[k]));
      cl[k] = O::lo8(c);
      ch[k] = O::hi8(c);
      op[k] = O::set32(static_cast<int>(opacities[k]));
    }
    const V filled = O::set32(ground ? static_cast<int>(*ground) : 0);
    grey::Row r;
    r.alpha = grey::Alpha::Scaled;
    unsigned i = 0;
    for (; i + W <= n; i += W) {
      const V d = ground ? filled : O::load(dst + i);
      V lo = O::lo8(d), hi = O::hi8(d);
      for (unsigned k = 0; k < layers; ++k) {
        const V a = VEYRA_TRC_GREY::template alpha<Mix>(O::loadQuarterWiden(cov[k] + i), r, op[k]);
        V al, ah;
        spreadHalves(a, al, ah);
        lo = mix<Mix>(lo, cl[k], al);
        hi = mix<Mix>(hi, ch[k], ah);
      }
      O::store(dst + i, O::narrow16(lo, hi));
    }
    return i;
  }

  // Pixels [0, returned) of the row painted with one colour through coverage bytes: the
  // alpha of pixel i is opacity scaled by cov[i] as the grey rows scale it, over the colour
  // bytes only, so the destination keeps its alpha byte.
  template <class Mix>
  VEYRA_TRC_FN unsigned paint(std::uint32_t* dst, const std::uint8_t* cov, unsigned n, unsigned opacity,
                              std::uint32_t colour) {
    constexpr unsigned W = O::kBytes / 4;
    const V c = O::set32(static_cast<int>(colour));
    const V cl = O::lo8(c), ch = O::hi8(c);
    // The opacity in the low half of each 32-bit lane: the high halves stay 0 throughout.
    const V op = O::set32(static_cast<int>(opacity));
    grey::Row r;
    r.alpha = grey::Alpha::Scaled;
    unsigned i = 0;
    for (; i + W <= n; i += W) {
      const V a = VEYRA_TRC_GREY::template alpha<Mix>(O::loadQuarterWiden(cov + i), r, op);
      const V spread = O::or_(a, O::or_(O::template shl32<8>(a), O::template shl32<16>(a)));
      const V d = O::load(dst + i);
      const V lo = mix<Mix>(O::lo8(d), cl, O::lo8(spread));
      const V hi = mix<Mix>(O::hi8(d), ch, O::hi8(spread));
      O::store(dst + i, O::narrow16(lo, hi));
    }
    return i;
  }
};
