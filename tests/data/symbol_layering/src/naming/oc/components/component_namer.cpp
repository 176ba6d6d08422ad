// Mutual recursion with name_side drops one atom per round, ending at 1.
int name_side(int atoms);

int name_component(int atoms) { return atoms > 1 ? name_side(atoms - 1) : 1; }
