// The editor program: the window, the one AppState and the frame loop, each
// subsystem called directly from program/.
#include "program/program_session.h"

int main(int argc, char** argv) { return quorvane_main(argc, argv); }
