#pragma once
// The value a tween drives, held as up to four floats so that one interpolation serves floats, angles,
// vectors and colours. Internal to the tween layer; game code uses the typed calls of TweenManager.

#include <array>
#include <functional>
#include <variant>

#include "engine/core/math.hpp"

namespace engine {

struct TweenValue {
  std::array<float, 4> c{};

  static TweenValue Of(float v) { return {{v, 0.0f, 0.0f, 0.0f}}; }
  static TweenValue Of(Vec3 v) { return {{v.x, v.y, v.z, 0.0f}}; }
  static TweenValue Of(Color v) { return {{v.r, v.g, v.b, v.a}}; }
};

// start + (end - start) * fraction, component by component. Worked in double so that a fraction of exactly
// 1 lands exactly on `end` and a fraction of 0 exactly on `start`; fractions above 1 extrapolate (loops that
// add the change again, curves that overshoot).
inline TweenValue Interpolate(const TweenValue& start, const TweenValue& end, double fraction) {
  TweenValue out;
  for (int i = 0; i < 4; ++i) {
    const double s = start.c[i];
    out.c[i] = static_cast<float>(s + (static_cast<double>(end.c[i]) - s) * fraction);
  }
  return out;
}

// Getter and setter of the driven value. A delayed call has none (std::monostate).
template <typename T>
struct TweenAccess {
  std::function<T()> get;
  std::function<void(T)> set;
};

using TweenAccessor = std::variant<std::monostate, TweenAccess<float>, TweenAccess<Vec3>, TweenAccess<Color>>;

inline TweenValue ReadValue(const TweenAccessor& accessor) {
  if (const auto* f = std::get_if<TweenAccess<float>>(&accessor)) return TweenValue::Of(f->get());
  if (const auto* v = std::get_if<TweenAccess<Vec3>>(&accessor)) return TweenValue::Of(v->get());
  if (const auto* k = std::get_if<TweenAccess<Color>>(&accessor)) return TweenValue::Of(k->get());
  return {};
}

inline void WriteValue(const TweenAccessor& accessor, const TweenValue& value) {
  const auto& c = value.c;
  if (const auto* f = std::get_if<TweenAccess<float>>(&accessor)) {
    f->set(c[0]);
  } else if (const auto* v = std::get_if<TweenAccess<Vec3>>(&accessor)) {
    v->set(Vec3{c[0], c[1], c[2]});
  } else if (const auto* k = std::get_if<TweenAccess<Color>>(&accessor)) {
    k->set(Color{c[0], c[1], c[2], c[3]});
  }
}

}  // namespace engine
