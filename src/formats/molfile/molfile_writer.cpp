#include "formats/molfile/molfile_writer.h"

#include <unordered_set>

#include "chem/kekule_matching.h"
#include "formats/molfile/molfile_layout.h"
#include "formats/molfile/molfile_v2000_writer.h"
#include "formats/molfile/molfile_v3000_writer.h"

namespace quorvane {

namespace {

// Set while write_molfile writes the working copy of its own pre-step.
thread_local bool t_in_prestep = false;

struct PrestepFlag {
  PrestepFlag() { t_in_prestep = true; }
  ~PrestepFlag() { t_in_prestep = false; }
  PrestepFlag(const PrestepFlag&) = delete;
  PrestepFlag& operator=(const PrestepFlag&) = delete;
};

bool has_axis_or_cumulene(const MoleculeGraph& graph) {
  for (const StereoElement& e : graph.stereo_elements)
    if (e.kind == 1 || e.kind == 2) return true;
  return false;
}

}  // namespace

void write_molfile(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                   bool two_d, const std::vector<Vec3>* coords, int version) {
  if (!t_in_prestep && has_axis_or_cumulene(graph)) {
    // The drawing must express the stored axis and cumulene configurations, since
    // a reader takes them from the wedges; marks go on a copy, never on bonds
    // that a Kekulé structure makes double.
    MoleculeGraph copy = graph.copy_structure();
    std::unordered_set<int32_t> protected_bonds;
    bool any_aromatic = false;
    for (int32_t b : copy.bond_slots())
      if (copy.bonds[size_t(b)].aromatic) any_aromatic = true;
    if (any_aromatic) {
      for (const auto& [b, order] : rdkit_arom::kekule_assign(copy)) {
        protected_bonds.insert(b);
        uint8_t& stereo = copy.bonds[size_t(b)].stereo;
        if (stereo == BS_WEDGE || stereo == BS_HASH) stereo = BS_NONE;
      }
    }
    const bool repair = two_d && (!coords || coords->empty());
    copy.repair_stereo_elements(repair, &protected_bonds, true, false);
    PrestepFlag flag;
    write_molfile(copy, out, name, two_d, coords, version);
    return;
  }
  if (version == MOLFILE_AUTO) version = needs_v3000(graph) ? MOLFILE_V3000 : MOLFILE_V2000;
  if (version == MOLFILE_V3000)
    write_molfile_v3000(graph, out, name, two_d, coords, nullptr);
  else
    write_molfile_v2000(graph, out, name, two_d, coords, nullptr, true);
}

}  // namespace quorvane
