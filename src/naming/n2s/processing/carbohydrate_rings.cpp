// Ring forms of sugars: the carbonyl carbon of the open chain becomes singly bonded
// to its oxygen and bonds to the hydroxy oxygen that closes the ring of the size
// asked (from a "2,5"-style locant pair, else from the carbonyl's own locant).
#include <cstdlib>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {

// The carbonyl argument may be negative if a locant pair stands before the element, since the pair
// then supplies the atom. A null element, or a locant that is not a pair, leaves the choice to the
// carbonyl and ring size given.
void close_carbohydrate_ring(Frag* f, PtNode* element, int32_t carbonyl, int ring_size) {
  int32_t ring_oxygen = -1;
  if (element && element->parent) {
    PtNode* before = element->previous_sibling();
    if (before && before->name == "locant") {
      std::string text = before->value;
      if (!text.empty() && text.back() == '-') text.pop_back();
      const std::vector<std::string> parts = split_string(text, ',');
      if (parts.size() == 2) {
        int a = 0, b = 0;
        try {
          a = text_to_int(parts[0]);
          b = text_to_int(parts[1]);
        } catch (const std::logic_error&) {
          throw std::runtime_error("Locants for sugar ring should be numeric but were: " + text);
        }
        // Both end carbons count, and so does the oxygen: "2,5" gives 3 + 2 = 5, from C2 to C5
        // plus O5.
        const int from_locants = std::abs(b - a) + 2;
        if (ring_size != from_locants)
          throw std::runtime_error("Mismatch between ring size: " + std::to_string(ring_size) +
                                   " and ring size specified by locants: " + std::to_string(from_locants));
        carbonyl = f->atom_position_by_locant_or_throw(parts[0]);
        ring_oxygen = f->atom_position_by_locant_or_throw("O" + parts[1]);
        before->parent->detach_child(size_t(before->parent->index_of_child(before)));
      }
    }
  }
  if (carbonyl < 0) throw std::runtime_error("carbohydrate ring closure: no carbonyl carbon to close from");
  for (int32_t b : f->graph.incident_bonds(carbonyl)) {
    BondRecord& br = f->graph.bonds[size_t(b)];
    // The carbonyl carbon needs a free valence for the ring bond; with the double bond kept it
    // would have five bonds.
    if (br.order == 2) {
      br.order = 1;
      break;
    }
  }
  if (ring_oxygen < 0) {
    const std::string first = f->first_locant_at(carbonyl);
    if (first.empty()) throw std::runtime_error("carbohydrate ring closure: carbonyl carbon has no locant");
    const int n = text_to_int(first);
    // A six-membered ring from C1 closes on O5 (6 + 1 - 2), and a five-membered ring from C2 also
    // on O5 (5 + 2 - 2).
    ring_oxygen = f->atom_position_by_locant("O" + std::to_string(ring_size + n - 2));
    if (ring_oxygen < 0)
      throw std::runtime_error("Carbohydrate was not an appropriate length to form a ring of size: " +
                               std::to_string(ring_size));
  }
  f->graph.add_bond(carbonyl, ring_oxygen, 1, BT_SINGLE, BS_NONE, false);
  // Ring membership changes with the new bond, so the atoms are marked after it is added. Anomeric
  // stereo skips a stem whose anomeric atom is not in a ring.
  f->mark_ring_atoms();
}

}  // namespace quorvane::naming
