/*
 * Turns structures into multi-part MDL text on the caller's stream, leaving the connection tables
 * to the molfile writers. An R-group query becomes either one V3000 molfile or a V2000 envelope of
 * $-tagged blocks around the root and its members. Conformers are first recast as SdRecord values
 * that share one graph pointer and differ in coordinates, name and data items, then go through the
 * same SD loop as other records.
 */
#include "formats/molfile/sd_writer.h"

#include <cmath>

#include "formats/molfile/mdl_numbers.h"
#include "formats/molfile/molfile_layout.h"
#include "formats/molfile/molfile_v2000_writer.h"
#include "formats/molfile/molfile_writer.h"

namespace quorvane {

void write_rgfile(const RGroupQuery& query, std::ostream& out, const std::string& name, int version) {
  if (!query.root) return;
  if (version == MOLFILE_AUTO) {
    // One member that needs V3000 decides for the whole query, since the root and its members
    // share a single output version.
    bool v3000 = needs_v3000(*query.root);
    for (const auto& [r, members] : query.members)
      for (const MoleculeGraph* m : members)
        if (m && needs_v3000(*m)) v3000 = true;
    version = v3000 ? MOLFILE_V3000 : MOLFILE_V2000;
  }
  if (version == MOLFILE_V3000) {
    write_molfile_v3000(*query.root, out, name, true, nullptr, &query);
    return;
  }
  out << "$MDL  REV  1\n$MOL\n$HDR\n" << name << "\n  Quorvane          2D\n\n$END HDR\n$CTAB\n";
  write_molfile_v2000(*query.root, out, name, true, nullptr, &query.logic, false);
  out << "$END CTAB\n";
  for (const auto& [r, members] : query.members) {
    out << "$RGP\n" << mdl_int(r, 4) << '\n';
    for (const MoleculeGraph* m : members) {
      if (!m) continue;
      out << "$CTAB\n";
      write_molfile_v2000(*m, out, "", true, nullptr, nullptr, false);
      out << "$END CTAB\n";
    }
    out << "$END RGP\n";
  }
  out << "$END MOL\n";
}

void write_sdf(const std::vector<SdRecord>& records, std::ostream& out) {
  for (const SdRecord& r : records) {
    if (!r.graph) continue;
    write_molfile(*r.graph, out, r.name, r.two_d, r.coords.empty() ? nullptr : &r.coords, r.version);
    for (const SdDataItem& item : r.items) out << "> <" << item.name << ">\n" << item.value << "\n\n";
    out << "$$$$\n";
  }
}

void write_conformer_sdf(const MoleculeGraph& graph, const std::vector<Conformer>& conformers,
                         std::ostream& out, const std::string& title) {
  std::vector<SdRecord> records;
  for (size_t k = 0; k < conformers.size(); ++k) {
    const Conformer& c = conformers[k];
    // A conformer with another atom count is dropped, but numbering follows the input position: if
    // the second of three is dropped, the names end in #1 and #3.
    if (c.coords.size() != size_t(graph.live_atom_count)) continue;
    SdRecord r;
    r.graph = &graph;
    const std::string number = "#" + std::to_string(k + 1);
    r.name = title.empty() ? number : title + " " + number;
    r.two_d = false;
    r.coords.assign(c.coords.begin(), c.coords.end());
    // NaN leaves the data item out, so a record may carry one, both or neither value.
    if (!std::isnan(c.energy)) r.items.push_back({"Quorvane.EnergyRel_kcal", mdl_fixed(c.energy, 0, 4)});
    if (!std::isnan(c.population)) r.items.push_back({"Quorvane.Population", mdl_fixed(c.population, 0, 4)});
    records.push_back(std::move(r));
  }
  write_sdf(records, out);
}

}  // namespace quorvane
