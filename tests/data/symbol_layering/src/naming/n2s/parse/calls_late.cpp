// Calls a member of a base record that a later stage defines, a later stage's
// function and data, and makes an object whose vtable a later stage holds.
#include "naming/n2s/base/records.h"

int parse_early(const Record& r) { return r.late_member() + assemble(r.early_member()) + kLateTable[1]; }
Stage* make_stage() { return new Stage(); }
