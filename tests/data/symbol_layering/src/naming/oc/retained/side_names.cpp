// Calls the component namer, a later stage, directly.
int name_component(int atoms);

int name_side(int atoms) { return name_component(atoms) + 1; }
