// Stereo from 3D coordinates: the passes and the reference volumes are
// MoleculeGraph members (core/graph.h); these are their free geometric helpers.
#pragma once

#include "core/stereo_types.h"

namespace quorvane {

// Bond length (angstrom) at which a missing fourth substituent is placed.
inline constexpr double kImplicitHydrogenBond = 1.09;

// The vector scaled to length 1, or the zero vector when its length is not above 1e-12.
Vec3 unit_or_zero(const Vec3& v);

// Position of a fourth substituent at the given distance from the centre, opposite
// the three given ones; for three directions that cancel (planar at 120 degrees) it
// stands on the normal of the first two bonds.
Vec3 implicit_fourth_position(const Vec3& centre, const Vec3& p1, const Vec3& p2,
                                const Vec3& p3, double length);

}  // namespace quorvane
