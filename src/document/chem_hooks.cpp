/*
 * Hands out one mutable table of hooks, filled with the default chemistry on first use. Assigning
 * a member through the returned reference changes what later callers of the table run.
 */
#include "document/chem_hooks.h"

#include "chem/double_bond_marks.h"
#include "chem/planar_chirality.h"
#include "chem/stereo_recheck.h"

namespace quorvane {

namespace {

DocumentChemistry default_chemistry() {
  DocumentChemistry c;
  c.recheck_stereo = [](MoleculeGraph& g) { return recheck_stereo(g, nullptr); };
  // Re-deriving stored E/Z marks from a drawing is the document-read resync.
  c.refresh_double_bond_marks_from_coordinates = [](MoleculeGraph& g) {
    resync_double_bond_marks(g);
  };
  c.sync_planar_stereo_elements = [](MoleculeGraph& g, bool prune) {
    sync_planar_stereo_elements(g, prune);
  };
  return c;
}

}  // namespace

DocumentChemistry& document_chemistry() {
  // Built once, on the first call; the reference stays valid afterwards.
  static DocumentChemistry hooks = default_chemistry();
  return hooks;
}

}  // namespace quorvane
