// Edits of one bond: order (also on aromatic bonds, through a Kekulé structure),
// type, stereo mark, the direction of wedges and dative arrows, the configuration
// mark of a double bond and the side of its second line.
#pragma once

#include <cstdint>

#include "core/graph_with_style.h"

namespace quorvane {

// Order 1-3 with the given mark; 1, or 0 for a dead bond.
int set_bond_order(GraphWithStyle& ed, int32_t bond, int order, int stereo);
// The same without writing the mark.
int set_bond_order_keep_stereo(GraphWithStyle& ed, int32_t bond, int order);
// An aromatic bond's order through a Kekulé structure; stereo -1 keeps the mark.
bool set_aromatic_bond_order(GraphWithStyle& ed, int32_t bond, int order, int stereo);
int set_bond_stereo(GraphWithStyle& ed, int32_t bond, int stereo);
// Marks the bond; a wedge or hash gets its narrow end on the stereocentre.
void set_bond_wedge(GraphWithStyle& ed, int32_t bond, int stereo);
bool set_bond_type(GraphWithStyle& ed, int32_t bond, int type);
int toggle_mixed_bond_order(GraphWithStyle& ed, int32_t bond);
bool reverse_stereo_bond(GraphWithStyle& ed, int32_t bond);
int reverse_dative_bond(GraphWithStyle& ed, int32_t bond);
// Swaps a 6/7 mark (else takes the drawn one) and pins it against refreshes.
void toggle_double_bond_config(GraphWithStyle& ed, int32_t bond);
// 1 -> 2 -> 3 -> 1; the new dblpos, or -1.
int cycle_double_bond_position(GraphWithStyle& ed, int32_t bond);
bool set_double_bond_position(GraphWithStyle& ed, int32_t bond, int position);
// 1 when the ring centre (or the room) lies on the positive side, 2 the other
// side, 3 centred (a chain double bond whose ends carry no hydrogen).
int default_double_bond_position(const MoleculeGraph& graph, int32_t bond);
// Ends that cannot be stereocentres lose their parity and the wedges rooted there.
void settle_bond_stereo_ends(GraphWithStyle& ed, int32_t bond, int old_stereo, int new_stereo);

}  // namespace quorvane
