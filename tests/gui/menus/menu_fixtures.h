// An editor without a window for the file-command tests: a scratch folder as the
// program folder (presets and outputs stay inside it), scripted dialog answers,
// and small structures and documents to save and open.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/dialogs.h"
#include "app_test_support.h"
#include "support/test_app.h"

namespace qvtest {

class MenuTest : public ::testing::Test {
 protected:
  MenuTest();
  ~MenuTest() override;

  // The SMILES in the editor, laid out and stored on the active sheet.
  void draw(const std::string& smiles);
  // Answers the next save dialog with `name` (in the scratch folder) and type
  // `type`, runs Save / Export As and returns the path answered.
  std::string save_as(int type, const std::string& name);
  std::string status() const { return app->status_text; }
  // The frames that follow until the work off the frame (layouts, crystal
  // perception) has landed.
  void finish_layouts();

  ScratchFolder dir;
  ScopedExeFolder exe{dir.path()};
  std::unique_ptr<qvtest::TestApp> app = std::make_unique<qvtest::TestApp>();
};

// Canonical SMILES through RDKit of a file it reads ("mol", "sdf", "rxn"), of a
// SMILES text ("smiles"), or of its heavy-atom skeleton without stereo
// ("skeleton"); "" when RDKit fails.
std::string rdkit_smiles_of(const std::string& path, const std::string& kind);

}  // namespace qvtest
