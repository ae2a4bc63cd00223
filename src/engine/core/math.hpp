#pragma once
// Small value types of the engine: vectors in world units and RGBA colours. Single precision throughout,
// as the game's rules are stated in 32-bit floats.

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const Vec2&, const Vec2&) = default;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend bool operator==(const Vec3&, const Vec3&) = default;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec2 xy() const { return {x, y}; }
};

// Moves `from` straight toward `to` by at most `maxDistance`, landing exactly on `to` when closer.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance) {
  const Vec3 delta = to - from;
  const float distance = delta.Length();
  if (distance <= maxDistance || distance == 0.0f) return to;
  return from + delta / distance * maxDistance;
}

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

// 0xRRGGBB or 0xRRGGBBAA written as text ("#2ec4b6", "#2ec4b6ff"); false on anything else.
bool ParseColor(const char* text, Color& out);

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// std::remainder(degrees, 360): the angle brought into [-180, 180], to the same bit. An angle already in
// that range is its own remainder (a half turn rounds to the even quotient, 0), and most angles are. Short
// of a turn and a half either way, the remainder is one turn off, and taking it off is exact (the two lie
// within a factor of two of each other); the slow library call is left for the rest, the ties at 540
// included.
template <class T>
T RemainderOfTurn(T degrees) {
  if (degrees >= T(-180) && degrees <= T(180)) return degrees;
  if (degrees > T(180) && degrees < T(540)) return degrees - T(360);
  if (degrees < T(-180) && degrees > T(-540)) {
    const T r = degrees + T(360);
    return r == T(0) ? -T(0) : r;  // the library's zero keeps the sign of the angle
  }
  return std::remainder(degrees, T(360));
}

}  // namespace engine
