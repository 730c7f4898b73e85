#pragma once
// Easing formulas: each maps a start value, an end value and a time fraction to an
// interpolated value (d = end - start; the in-out forms use u = 2t and take their second
// branch from u = 1). Only Linear and Spring clamp t; elsewhere t outside 0..1
// extrapolates. All single precision, allocation-free.
//
// Easing types are stored as numbers by animated values and tweens, so the table from
// type to formula is fixed for good:
//    0 Linear          7 CubicEaseInOut   14 SineEaseIn       21 CircEaseOut
//    1 Spring          8 QuartEaseIn      15 SineEaseOut      22 CircEaseInOut
//    2 QuadEaseIn      9 QuartEaseOut     16 SineEaseInOut    23 Bounce
//    3 QuadEaseOut    10 QuartEaseInOut   17 ExpoEaseIn       24 BackEaseIn
//    4 QuadEaseInOut  11 QuintEaseIn      18 ExpoEaseOut      25 BackEaseOut
//    5 CubicEaseIn    12 QuintEaseOut     19 ExpoEaseInOut    26 BackEaseInOut
//    6 CubicEaseOut   13 QuintEaseInOut   20 CircEaseIn
// AngleLerp (degrees the short way round) and Punch (two arguments) have no type: they are
// called directly.

namespace engine {

class Easing {
 public:
  using Formula = float (*)(float start, float end, float time);

  static constexpr int kTypeCount = 27;

  // The formula of an easing type, or null outside 0..26.
  static Formula ForType(int type);

  static float Linear(float start, float end, float time);
  static float AngleLerp(float start, float end, float time);
  static float Spring(float start, float end, float time);
  static float QuadEaseIn(float start, float end, float time);
  static float QuadEaseOut(float start, float end, float time);
  static float QuadEaseInOut(float start, float end, float time);
  static float CubicEaseIn(float start, float end, float time);
  static float CubicEaseOut(float start, float end, float time);
  static float CubicEaseInOut(float start, float end, float time);
  static float QuartEaseIn(float start, float end, float time);
  static float QuartEaseOut(float start, float end, float time);
  static float QuartEaseInOut(float start, float end, float time);
  static float QuintEaseIn(float start, float end, float time);
  static float QuintEaseOut(float start, float end, float time);
  static float QuintEaseInOut(float start, float end, float time);
  static float SineEaseIn(float start, float end, float time);
  static float SineEaseOut(float start, float end, float time);
  static float SineEaseInOut(float start, float end, float time);
  static float ExpoEaseIn(float start, float end, float time);
  static float ExpoEaseOut(float start, float end, float time);
  static float ExpoEaseInOut(float start, float end, float time);
  static float CircEaseIn(float start, float end, float time);
  static float CircEaseOut(float start, float end, float time);
  static float CircEaseInOut(float start, float end, float time);
  static float Bounce(float start, float end, float time);
  static float BackEaseIn(float start, float end, float time);
  static float BackEaseOut(float start, float end, float time);
  static float BackEaseInOut(float start, float end, float time);
  // A decaying shake: 0 at exactly 0 and 1.
  static float Punch(float amplitude, float value);
};

}  // namespace engine
