// A call into the other engine is no call between stages.
int assemble(int x);

int read_back(int x) { return assemble(x); }
