// The editor program: the shell with every subsystem linked in. What the shell and
// the document operations reach through hooks is installed here, before start-up,
// from the libraries that sit above them.
#include "app/app_state.h"
#include "app/program.h"
#include "app/shell_services.h"
#include "document/editor_services.h"
#include "edit/edit_frame.h"
#include "edit/structure_cleanup.h"
#include "edit/structure_transforms.h"
#include "gui/inspector.h"

namespace {

void install_subsystems() {
  ShellServices& shell = shell_services();
  shell.draw_inspector = draw_inspector;
  shell.load_smiles_into_editor = [](AppState& app, const std::string& smiles) {
    quorvane::load_smiles_into_editor(app.editor, smiles);
  };

  quorvane::EditorServices& ed = quorvane::editor_services();
  ed.clear_structure = [](AppState& app) { quorvane::clear_structure(app.editor); };
  ed.clear_undo_history = [](AppState& app) { quorvane::clear_undo_history(app.editor); };
  ed.load_graph_into_editor = [](AppState& app, quorvane::MoleculeGraph&& g) {
    quorvane::load_graph_into_editor(app.editor, std::move(g));
  };
  ed.add_stereo_hydrogens = [](quorvane::MoleculeGraph& g) { return quorvane::add_stereo_hydrogens(g); };
  ed.clean_up_structure = [](AppState& app, const std::vector<int32_t>* atoms) {
    quorvane::clean_up_structure(app.editor, atoms);
  };
}

}  // namespace

int main(int argc, char** argv) {
  install_subsystems();
  return quorvane_main(argc, argv);
}
