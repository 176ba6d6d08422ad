// The editor program: the shell with every subsystem linked in. What the shell and
// the document operations reach through hooks is installed here, before start-up,
// from the libraries that sit above them.
#include "workspace/app_state.h"
#include "app/program.h"
#include "app/shell_services.h"
#include "edit/edit_frame.h"
#include "gui/inspector.h"

namespace {

void install_subsystems() {
  ShellServices& shell = shell_services();
  shell.draw_inspector = draw_inspector;
  shell.load_smiles_into_editor = [](AppState& app, const std::string& smiles) {
    quorvane::load_smiles_into_editor(app.editor, smiles);
  };
}

}  // namespace

int main(int argc, char** argv) {
  install_subsystems();
  return quorvane_main(argc, argv);
}
