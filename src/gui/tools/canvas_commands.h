// One-line command bodies behind keys of the canvas: a bond's order, a ring
// fused onto a bond and the Shape tool with a shape kind. Each reports on the
// status line in its own words.
#pragma once

struct AppState;

// Order 1..3, keeping a bold mark; "could not change that bond's order" when refused.
void set_bond_order_command(AppState& app, int bond, int order);
// "could not fuse a ring onto that bond" when it cannot be fused.
void fuse_ring_command(AppState& app, int bond, int ring_size, bool aromatic);
// Ends any stroke and makes the Shape tool current with that kind.
void choose_shape_kind(AppState& app, int kind);
