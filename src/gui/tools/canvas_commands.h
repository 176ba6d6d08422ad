// One-line command bodies behind menu entries and keys of the canvas: a bond's
// order, a ring fused onto a bond, a polymer repeat unit, an atom query from a
// preset label, the Shape tool with a shape kind, and R-group members placed side
// by side. Each reports on the status line in its own words.
#pragma once

#include <string>
#include <vector>

#include "core/graph.h"

struct AppState;

// Order 1..3, keeping a bold mark; "could not change that bond's order" when refused.
void set_bond_order_command(AppState& app, int bond, int order);
// "could not fuse a ring onto that bond" when it cannot be fused.
void fuse_ring_command(AppState& app, int bond, int ring_size, bool aromatic);
// Connectivity 0 head-to-tail, 1 head-to-head, 2 either.
void bracket_repeat_unit(AppState& app, const std::vector<int>& atoms, int connectivity);
// Sets the atom's query from a label such as "R1", "A" or "XH".
void apply_query_label(AppState& app, int atom, const std::string& label);
// Ends any stroke and makes the Shape tool current with that kind.
void choose_shape_kind(AppState& app, int kind);
// The members to the right of the graph (0.8 units apart), which becomes the
// definition of R-group number.
void append_rgroup_members(quorvane::MoleculeGraph& graph, const std::vector<quorvane::MoleculeGraph>& members,
                           int number);
