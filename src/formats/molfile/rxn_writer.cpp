/*
 * Prints reaction records as RXN text or as one RDF of several. write_rxn picks the version
 * through rxn_version and calls the V2000 or V3000 writer; write_rdf settles one version for the
 * whole file and calls the same two writers for the reactions it keeps. Connection tables come
 * from write_molfile, whole for V2000 and cut down to the CTAB for V3000. Text goes out as it is
 * made, so a result with ok false can leave part of it in the stream.
 */
#include "formats/molfile/rxn_writer.h"

#include <sstream>

#include "formats/molfile/mdl_numbers.h"
#include "formats/molfile/molfile_layout.h"
#include "formats/molfile/molfile_writer.h"

namespace quorvane {

// The pointers lead into reaction and are valid only as long as it is. Reactants come before
// products because a V2000 reader tells them apart by position alone.
std::vector<const ReactionSpeciesRef*> collect_species_refs(const ReactionRecord& reaction,
                                                            bool include_agents) {
  std::vector<const ReactionSpeciesRef*> out;
  for (const ReactionSpeciesRef& s : reaction.reactants) out.push_back(&s);
  for (const ReactionSpeciesRef& s : reaction.products) out.push_back(&s);
  if (include_agents)
    for (const ReactionSpeciesRef& s : reaction.agents) out.push_back(&s);
  return out;
}

int rxn_version(const ReactionRecord& reaction, int preference) {
  if (preference != 0) return preference;
  if (!reaction.agents.empty()) return 2;
  for (const ReactionSpeciesRef* s : collect_species_refs(reaction, false))
    if (s->graph && needs_v3000(*s->graph)) return 2;
  return 1;
}

RxnWriteResult write_rxn(const ReactionRecord& reaction, std::ostream& out, int preference) {
  // A reaction of agents alone is refused too, before anything is written.
  if (reaction.reactants.empty() && reaction.products.empty()) {
    RxnWriteResult r;
    r.error = "a reaction with no reactants and no products";
    return r;
  }
  return rxn_version(reaction, preference) == 2 ? write_rxn_v3000(reaction, out)
                                                : write_rxn_v2000(reaction, out);
}

RxnWriteResult write_rxn_v2000(const ReactionRecord& reaction, std::ostream& out) {
  RxnWriteResult r;
  r.version = 1;
  // Readers find these lines by position, so name and comment must each fill exactly one line. Two
  // reactants and one product give the counts "  2  1".
  out << "$RXN\n" << reaction.name << "\n  Quorvane\n" << reaction.comment << '\n'
      << mdl_int(int64_t(reaction.reactants.size()), 3) << mdl_int(int64_t(reaction.products.size()), 3)
      << '\n';
  for (const ReactionSpeciesRef* s : collect_species_refs(reaction, false)) {
    out << "$MOL\n";
    // A species without a graph still gets its "$MOL" block, since the counts line has already
    // announced it.
    static const MoleculeGraph kEmpty;
    write_molfile(s->graph ? *s->graph : kEmpty, out, s->name, true, nullptr, 1);
    if (!out) {
      // Only a species too large for V2000's three-column numbers is refused.
      r.error = "a species has more than 999 atoms or bonds, which V2000 cannot hold";
      return r;
    }
    ++r.species_written;
  }
  r.agents_dropped = int32_t(reaction.agents.size());
  r.ok = true;
  return r;
}

bool write_ctab_v3000_block(const MoleculeGraph& graph, const std::string& name, std::string& block) {
  // The molfile is built whole and only its CTAB lines are kept, so the name in its header does
  // not reach the V3000 output. block changes only on success.
  std::ostringstream buffer;
  write_molfile(graph, buffer, name, true, nullptr, 2);
  const std::string text = buffer.str();
  const size_t begin = text.find("M  V30 BEGIN CTAB");
  if (begin == std::string::npos) return false;
  const size_t end = text.find("M  V30 END CTAB", begin);
  if (end == std::string::npos) return false;
  size_t stop = text.find('\n', end);
  stop = stop == std::string::npos ? text.size() : stop + 1;
  block = text.substr(begin, stop - begin);
  return true;
}

bool write_v3000_role_block(std::ostream& out, RxnWriteResult& result,
                            const std::vector<ReactionSpeciesRef>& species, const char* block) {
  // An empty role writes no block and is not a failure.
  if (species.empty()) return true;
  out << "M  V30 BEGIN " << block << '\n';
  static const MoleculeGraph kEmpty;
  for (const ReactionSpeciesRef& s : species) {
    std::string ctab;
    if (!write_ctab_v3000_block(s.graph ? *s.graph : kEmpty, s.name, ctab)) return false;
    out << ctab;
    ++result.species_written;
  }
  out << "M  V30 END " << block << '\n';
  return true;
}

RxnWriteResult write_rxn_v3000(const ReactionRecord& reaction, std::ostream& out) {
  RxnWriteResult r;
  r.version = 2;
  out << "$RXN V3000\n" << reaction.name << "\n  Quorvane\n" << reaction.comment << '\n';
  out << "M  V30 COUNTS " << reaction.reactants.size() << ' ' << reaction.products.size();
  if (!reaction.agents.empty()) out << ' ' << reaction.agents.size();
  out << '\n';
  if (!write_v3000_role_block(out, r, reaction.reactants, "REACTANT") ||
      !write_v3000_role_block(out, r, reaction.products, "PRODUCT") ||
      !write_v3000_role_block(out, r, reaction.agents, "AGENT")) {
    r.error = "could not build a V3000 CTAB for one of the species";
    return r;
  }
  out << "M  END\n";
  r.ok = true;
  return r;
}

RxnWriteResult write_rdf(const std::vector<ReactionRecord>& reactions, std::ostream& out, int preference) {
  RxnWriteResult total;
  if (reactions.empty()) {
    total.error = "no reactions to write";
    return total;
  }
  int version = preference;
  // One reaction that needs V3000 moves the others with it: of three reactions with agents in one,
  // all three are written as V3000.
  if (version == 0) {
    version = 1;
    for (const ReactionRecord& r : reactions)
      if (rxn_version(r, 0) == 2) version = 2;
  }
  total.version = version;
  out << "$RDFILE 1\n$DATM\n";
  for (const ReactionRecord& reaction : reactions) {
    if (reaction.reactants.empty() && reaction.products.empty()) continue;
    out << "$RFMT\n";
    // The buffer keeps a half-written reaction out of the file; its "$RFMT" line and the reactions
    // before it are already there.
    std::ostringstream buffer;
    const RxnWriteResult one =
        version == 2 ? write_rxn_v3000(reaction, buffer) : write_rxn_v2000(reaction, buffer);
    if (!one.ok) {
      total.ok = false;
      total.error = one.error;
      return total;
    }
    out << buffer.str();
    total.species_written += one.species_written;
    total.agents_dropped += one.agents_dropped;
    for (const auto& [name, value] : reaction.data) out << "$DTYPE " << name << "\n$DATUM " << value << '\n';
  }
  // A reaction that was kept has at least one species, so zero means that all were skipped,
  // although the RDF header is already written.
  total.ok = total.species_written != 0;
  if (!total.ok) total.error = "no reaction had a reactant or a product";
  return total;
}

}  // namespace quorvane
