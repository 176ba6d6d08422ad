// The geometry value types: VecPt, a 2D point or size of two floats (the graph's
// drawing queries, the depiction and every painter), with its arithmetic;
// PlanarPt, a 2D point in double precision (layout); and Vec3, a 3D point in
// double precision (3D coordinates or a pseudo-3D model).
#pragma once

#include <array>
#include <cmath>

namespace quorvane {

struct VecPt {
  float x = 0;
  float y = 0;
};

constexpr VecPt operator+(VecPt a, VecPt b) { return {a.x + b.x, a.y + b.y}; }
constexpr VecPt operator-(VecPt a, VecPt b) { return {a.x - b.x, a.y - b.y}; }
constexpr VecPt operator-(VecPt a) { return {-a.x, -a.y}; }
constexpr VecPt operator*(VecPt a, float s) { return {a.x * s, a.y * s}; }
constexpr VecPt operator*(float s, VecPt a) { return {s * a.x, s * a.y}; }
constexpr VecPt& operator+=(VecPt& a, VecPt b) { return a = a + b; }
constexpr VecPt& operator-=(VecPt& a, VecPt b) { return a = a - b; }
constexpr float dot(VecPt a, VecPt b) { return a.x * b.x + a.y * b.y; }
// z of the 3D cross product: positive when b turns counter-clockwise from a.
constexpr float cross(VecPt a, VecPt b) { return a.x * b.y - a.y * b.x; }
inline float length(VecPt a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// A 2D point in double precision, for layout computations.
struct PlanarPt {
  double x = 0.0;
  double y = 0.0;
};

constexpr PlanarPt operator+(PlanarPt a, PlanarPt b) { return {a.x + b.x, a.y + b.y}; }
constexpr PlanarPt operator-(PlanarPt a, PlanarPt b) { return {a.x - b.x, a.y - b.y}; }
constexpr PlanarPt operator*(PlanarPt a, double s) { return {a.x * s, a.y * s}; }
constexpr PlanarPt operator*(double s, PlanarPt a) { return {s * a.x, s * a.y}; }
constexpr double dot(PlanarPt a, PlanarPt b) { return a.x * b.x + a.y * b.y; }
inline double length(PlanarPt a) { return std::hypot(a.x, a.y); }

using Vec3 = std::array<double, 3>;

}  // namespace quorvane
