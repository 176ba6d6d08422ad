// Calls a function of chem, a library above core, and uses its data.
int perceive_rings(int atoms);
extern const int kRingSizes[2];

int graph_rings(int atoms) { return perceive_rings(atoms) + kRingSizes[0]; }
