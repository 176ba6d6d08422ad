/*
 * Routes naming calls through a table of three function pointers and holds two per-thread pieces
 * of isotope state. Each forwarding call checks its pointer first, so an entry that was not filled
 * ends in OcUnported and not in a call through null. The subgraph call without locants has no
 * entry of its own: it uses the one that reports locants and drops the map.
 */
#include "naming/oc/base/recursive_naming.h"

#include "naming/oc/base/oc_unported.h"

namespace quorvane::naming::oc {
namespace {

// Zero until the component namer fills it during static initialisation; read only
// afterwards, so the naming threads share it without a lock.
RecursiveNamers entries;

template <class Entry>
Entry installed(Entry entry) {
  if (!entry) throw OcUnported("no component namer is installed to name side components");
  return entry;
}

}  // namespace

// Overwrites the whole table, so an entry left null in the argument becomes unavailable even if it
// was set before. The constant true result lets the call initialise a variable.
bool install_recursive_namers(const RecursiveNamers& namers) {
  entries = namers;
  return true;
}

std::string name_component(const Molecule& molecule, const std::set<int>& atoms, NamedComponent* record,
                           bool isotopes) {
  return installed(entries.component)(molecule, atoms, record, isotopes);
}

std::string name_subgraph(const Molecule& molecule, int root, const std::set<int>& excluded, int attachment,
                          bool& has_stereo) {
  std::map<std::string, int> locant_atoms;
  return name_subgraph_with_locants(molecule, root, excluded, attachment, has_stereo, locant_atoms);
}

std::string name_subgraph_with_locants(const Molecule& molecule, int root, const std::set<int>& excluded,
                                       int attachment, bool& has_stereo, std::map<std::string, int>& locant_atoms) {
  return installed(entries.subgraph_with_locants)(molecule, root, excluded, attachment, has_stereo, locant_atoms);
}

std::string name_component_with_locants(const Molecule& molecule, const std::set<int>& atoms,
                                        std::map<int, std::string>& atom_locants) {
  return installed(entries.component_with_locants)(molecule, atoms, atom_locants);
}

bool& isotope_citation_enabled() {
  thread_local bool enabled = false;
  return enabled;
}

std::set<int>& isotope_cited_atoms() {
  thread_local std::set<int> cited;
  return cited;
}

}  // namespace quorvane::naming::oc
