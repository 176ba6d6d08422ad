// Valence limits the structure checks and editing operations test against: the
// highest valence an element may reach at a formal charge, and how many bonds an
// aromatic atom may carry. Pure element rules.
#pragma once

namespace quorvane {

// The highest valence of the element at charge q; 99 means no limit (transition
// metals, lanthanides, actinides, noble gases and unknown element numbers).
int valence_for_charge(int element, int charge);

// The highest bond-order sum the editor lets an atom reach when it adds groups or
// reads fragments: 4 for carbon and its neighbours, otherwise by the element's
// group; 99 for the transition metals, lanthanides, actinides and elements with
// no default valence.
int group_valence_limit(int element);

// Most bonds an aromatic atom may carry: 2 for oxygen and sulfur, 3 otherwise.
int ring_degree_limit(int element);

}  // namespace quorvane
