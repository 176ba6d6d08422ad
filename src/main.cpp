// The editor program: the shell with every subsystem linked in.
#include "app/program.h"

int main(int argc, char** argv) { return quorvane_main(argc, argv); }
