/*
 * Prepares and clears the state around each file-command test and carries out the steps its cases
 * share: loading a SMILES, saving through a scripted dialog, and pumping background layouts. The
 * commands act on the fixture's own app, while scripted dialog answers are queued apart from it,
 * so the destructor drains what a test left over. A separate helper runs RDKit in a Python process
 * to give an independent SMILES for comparison.
 */
#include "menu_fixtures.h"

#include <chrono>
#include <thread>

#include "gui/menus/save_export.h"
#include "support/oracle.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/background_save.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/undo_history.h"

namespace qvtest {

MenuTest::MenuTest() {
  take_answered_questions();
}

MenuTest::~MenuTest() {
  // Unused scripted answers must not leak into the next test.
  while (!choose_open_file(nullptr, nullptr).empty()) {
  }
  take_answered_questions();
}

void MenuTest::draw(const std::string& smiles) {
  // A failed ASSERT returns from draw alone; the calling test body carries on.
  ASSERT_TRUE(load_smiles_into_editor(*app, smiles)) << app->status_text;
}

void MenuTest::finish_layouts() {
  // Running out of time is not reported here: the loop just ends, and the caller's expectations
  // have to show it.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (pump_background_layout(*app) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::string MenuTest::save_as(int type, const std::string& name) {
  const std::string path = dir.file(name);
  queue_dialog_answer(path, type);
  // The answer must be queued before this call, which takes it while running.
  cmd_save_export_as(*app);
  // The frames that follow until a whole document's background write is done.
  finish_background_saves(*app);
  return path;
}

std::string rdkit_smiles_of(const std::string& path, const std::string& kind) {
  const std::string script = R"(
import sys
from rdkit import Chem
from rdkit.Chem import AllChem
path, kind = sys.argv[1], sys.argv[2]
if kind == 'mol':
    m = Chem.MolFromMolFile(path)
    print(Chem.MolToSmiles(m))
elif kind == 'sdf':
    print('.'.join(Chem.MolToSmiles(m) for m in Chem.SDMolSupplier(path)))
elif kind == 'rxn':
    r = AllChem.ReactionFromRxnFile(path)
    print(AllChem.ReactionToSmiles(r))
elif kind == 'smiles':
    print(Chem.MolToSmiles(Chem.MolFromSmiles(path)))
elif kind == 'skeleton':
    m = Chem.MolFromSmiles(path, sanitize=False)
    for a in m.GetAtoms():
        a.SetNumRadicalElectrons(0)
        a.SetNoImplicit(False)
    Chem.SanitizeMol(m)
    print(Chem.MolToSmiles(m, isomericSmiles=False))
)";
  // The shell expands both variables inside double quotes, so spaces in a path or parentheses in a
  // SMILES reach sys.argv unchanged.
  setenv("QV_ORACLE_PATH", path.c_str(), 1);
  setenv("QV_ORACLE_KIND", kind.c_str(), 1);
  quorvane::test::CommandResult r =
      quorvane::test::run_python(script, "\"$QV_ORACLE_PATH\" \"$QV_ORACLE_KIND\" 2>/dev/null");
  // Drops the line end that print adds, so the result compares equal to a bare SMILES.
  while (!r.output.empty() && (r.output.back() == '\n' || r.output.back() == '\r'))
    r.output.pop_back();
  return r.status == 0 ? r.output : std::string();
}

}  // namespace qvtest
