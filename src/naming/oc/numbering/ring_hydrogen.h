// Indicated hydrogen, added hydrogen and hydro prefixes of a ring parent named by
// its mancude name (indole, purine, pyridine, naphthalene): which saturated
// positions of the drawn ring the name states as indicated hydrogen (1H-indazole,
// 9H-purine), which as hydrogen added with a ketone-type suffix
// (pyrimidine-2,4(1H,3H)-dione) and which as hydro prefixes
// (1,5-dihydro-2H-pyrrol-2-one).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

// Maximum matching of a small graph (at most 64 vertices, adjacency as bit masks):
// the number of vertex pairs joined by disjoint edges.
int maximum_matching(const std::vector<uint64_t>& adjacency);

// The double bonds the parent's name gives a ring of this size: a retained fused
// parent or retained monocycle by its name (with or without its indicated
// hydrogen, or an alias), or a Hantzsch-Widman name; 0 when the name states none.
int named_double_bonds(const std::string& name, size_t ring_size);

// How a ring named by its mancude name states the saturated positions of the drawn
// ring (atoms of the molecule): indicated hydrogen, added hydrogen, hydro prefixes,
// and the suffix atoms whose saturation their suffix carries. Chosen as
// cite_mancude_ring_hydrogen says, with the locants the function gives; none when
// the ring does not hold the named double bonds, or has an anionic atom.
struct RingHydrogen {
  std::vector<int> indicated;
  std::vector<int> added;
  std::vector<int> hydro;
};
std::optional<RingHydrogen> resolve_ring_hydrogen(const Molecule& molecule, const std::vector<int>& ring,
                                                  int named_double_bonds, const std::set<int>& suffix_atoms,
                                                  const std::function<std::string(int)>& locant_of);

// For a ring parent whose name states its mancude form (a retained ring or fused
// parent by name, with as many double bonds as its ring can hold), writes the
// hydrogen citations of the drawn ring into the parts and returns true:
//  - indicated hydrogen: as many positions as the mancude ring leaves saturated,
//    chosen among the saturated positions so that the rest of the ring still holds
//    its double bonds;
//  - added hydrogen: with each ketone-type suffix (=O, =S, =NR on a ring atom) that
//    indicated hydrogen does not carry, the fewest saturated positions that let the
//    rest of the ring hold its double bonds;
//  - hydro prefixes: every other saturated position.
// Fewest added hydrogens first, then indicated hydrogen on the suffix atoms, then
// the lowest locants for indicated and for added hydrogen; but the lowest
// indicated hydrogen the ring allows stays where it stands on a suffix atom and
// the choice with fewer added hydrogens puts none there (1H-isoindole-1,3(2H)-dione).
// False (nothing written) for other parents, parents with an anionic ring atom,
// and rings it cannot resolve.
bool cite_mancude_ring_hydrogen(const Molecule& molecule, NameParts& parts, const std::vector<int>& parent,
                                const LocantMap& locants);

}  // namespace quorvane::naming::oc
