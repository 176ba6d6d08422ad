// Core's own code, which every library above it calls.
int count_atoms(int atoms) { return atoms; }
