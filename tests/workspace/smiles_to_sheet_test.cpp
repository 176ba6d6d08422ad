#include "workspace/smiles_to_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "workspace/app_state.h"

namespace {

// What each caller's report reads like, from the one path: the status once
// placed, the warning in its place, and a text that does not read.
TEST(SmilesToSheet, ThePlacingSaysWhatTheCallerAsksAndRefusesWhatDoesNotRead) {
  SmilesPlacing quiet;  // the quick entry's refusals say nothing
  quiet.done = "placed: CCO";
  SmilesPlacing loud;  // a file's or the dialog's say why
  loud.error_prefix = "SMILES error: ";
  loud.clear_selection = true;
  {
    AppState app;
    const CommandResult r = place_smiles_on_sheet(app, "CCO", quiet);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "placed: CCO");
    EXPECT_EQ(app.status_text, "placed: CCO");
    EXPECT_EQ(app.editor.graph.live_atom_count, 3);
  }
  for (const char* text : {"", "C1CC", "."}) {
    AppState app;
    const CommandResult q = place_smiles_on_sheet(app, text, quiet);
    EXPECT_FALSE(q.ok) << text;
    EXPECT_EQ(q.message, "") << text;
    EXPECT_EQ(app.status_text, "") << text;
    const CommandResult l = place_smiles_on_sheet(app, text, loud);
    EXPECT_FALSE(l.ok) << text;
    EXPECT_EQ(l.message.rfind("SMILES error: ", 0), 0u) << text;
    EXPECT_EQ(app.status_text, l.message) << text;
    EXPECT_EQ(app.editor.graph.live_atom_count, 0) << text;
  }
  {
    AppState app;
    app.selection.current_atom = 0;
    app.atom_label_texts[0] = "X";
    const CommandResult r = place_smiles_on_sheet(app, "c1cccc1", loud);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message.rfind("chemical warning: ", 0), 0u) << r.message;
    EXPECT_EQ(app.status_text, r.message);
    EXPECT_EQ(app.selection.current_atom, -1);
    EXPECT_TRUE(app.atom_label_texts.empty());
  }
  EXPECT_EQ(read_sheet_smiles("c1ccccc1").warning, "");
  EXPECT_THROW(read_sheet_smiles("C1CC"), std::exception);
}

}  // namespace
