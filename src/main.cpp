// The editor program: the shell with every subsystem linked in. The windows of
// the libraries above the shell are installed here, before start-up.
#include "app/program.h"
#include "app/shell_services.h"
#include "gui/inspector.h"

int main(int argc, char** argv) {
  shell_services().draw_inspector = draw_inspector;
  return quorvane_main(argc, argv);
}
