/*
 * Draws the carbon with its three halogens about one unit away and 120 degrees apart, wedge first.
 */
#include "workspace/editor_fixtures.h"

#include "support/drawn_structure.h"

namespace quorvane::testing {

MoleculeGraph wedged_centre() {
  DrawnStructure d;
  const int c = d.atom(6, 0, 0);
  d.bond(c, d.atom(9, 0, -1), 1, BS_WEDGE);
  d.bond(c, d.atom(17, 0.87, 0.5));
  d.bond(c, d.atom(35, -0.87, 0.5));
  return d.g;
}

}  // namespace quorvane::testing
