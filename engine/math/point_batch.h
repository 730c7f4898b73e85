#pragma once
// Points through a matrix a batch at a time, to the bit what Matrix4x4::MultiplyPoint
// gives for each: the toolkit's render moves every vertex of every control through one,
// and one call per point read the matrix again for each.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

// out[i] = m.MultiplyPoint(in[i]) for i < n; returns whether any out[i] now holds other
// bits than it held before. `in` and `out` must not overlap. Always inlined: its callers
// move a few vertices at a time (the call cost a fifth of the work), and a caller that
// knows the count gets the loop unrolled.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are read as packed floats");
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "columns are read as four floats each");

[[gnu::always_inline]] inline bool TransformPoints(const Matrix4x4& m, const Vector3* in, Vector3* out, int n) {
  std::uint32_t changed = 0;
#if defined(__SSE2__)
  // Each lane runs one row of MultiplyPoint in its order, ((c0 x + c1 y) + c2 z) + c3,
  // then the same divide by w: the same roundings, so the same bits.
  const __m128 c0 = _mm_loadu_ps(&m.m00);
  const __m128 c1 = _mm_loadu_ps(&m.m01);
  const __m128 c2 = _mm_loadu_ps(&m.m02);
  const __m128 c3 = _mm_loadu_ps(&m.m03);
  const __m128 one = _mm_set1_ps(1.0f);
  // Old and new bits differ where their xor is not zero; the fourth lane (w) is not
  // written and drops out at the end.
  __m128i diff = _mm_setzero_si128();
  for (int i = 0; i < n; ++i) {
    __m128 r = _mm_mul_ps(c0, _mm_set1_ps(in[i].x));
    r = _mm_add_ps(r, _mm_mul_ps(c1, _mm_set1_ps(in[i].y)));
    r = _mm_add_ps(r, _mm_mul_ps(c2, _mm_set1_ps(in[i].z)));
    r = _mm_add_ps(r, c3);
    // Where w is exactly 1 (an affine matrix and a finite point), 1 / w is 1 and r * 1 is
    // r to the bit: the divide, the slowest step, is skipped.
    const __m128 w = _mm_shuffle_ps(r, r, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 q = _mm_cvtss_f32(w) == 1.0f ? r : _mm_mul_ps(r, _mm_div_ps(one, w));
    float* to = &out[i].x;
    // Eight-byte moves that allow any alignment (a point is aligned to 4 bytes only).
    const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(to)));
    const __m128 old = _mm_movelh_ps(xy, _mm_load_ss(to + 2));
    diff = _mm_or_si128(diff, _mm_xor_si128(_mm_castps_si128(q), _mm_castps_si128(old)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_castps_si128(q));
    _mm_store_ss(to + 2, _mm_movehl_ps(q, q));
  }
  changed = static_cast<std::uint32_t>(~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(diff, _mm_setzero_si128())))) & 7u;
#else
  for (int i = 0; i < n; ++i) {
    const Vector3 v = m.MultiplyPoint(in[i]);
    changed |= static_cast<std::uint32_t>(std::memcmp(&v, &out[i], sizeof v) != 0);
    out[i] = v;
  }
#endif
  return changed != 0;
}

}  // namespace engine
