// Calls core, the library below chem, which every higher library may.
int count_atoms(int atoms);

int perceive_rings(int atoms) { return count_atoms(atoms) - 1; }
extern const int kRingSizes[2] = {5, 6};
