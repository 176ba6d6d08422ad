// The namer's recursive entries and the state of one naming call. The ring, prefix
// and shortcut namers below the component namer name the side components and
// branches they meet through these, inside a call of the component namer: the
// calls go up the stage order, so they go through a table of the component
// namer's entries that it fills itself (components/component_namer.cpp, before
// main), and none of those stages includes or links against the conductor.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace quorvane::naming {
class Molecule;
}

namespace quorvane::naming::oc {

struct NamedComponent;

// Each entry calls the component namer through the table; called before it is
// filled (a program without the component namer) it throws OcUnported.
std::string name_component(const Molecule& molecule, const std::set<int>& atoms, NamedComponent* record,
                           bool isotopes);
std::string name_subgraph(const Molecule& molecule, int root, const std::set<int>& excluded, int attachment,
                          bool& has_stereo);
// name_subgraph that also gives the atom at every locant of the branch's own
// parent ("1" its attachment atom), for the editor's numbering of an ester's alkyl
// group; empty for a branch named without a numbered parent (nitro, methoxy).
std::string name_subgraph_with_locants(const Molecule& molecule, int root, const std::set<int>& excluded,
                                       int attachment, bool& has_stereo, std::map<std::string, int>& locant_atoms);
// name_component that also gives the locant of every numbered parent atom (empty
// when the component was named without a numbered parent).
std::string name_component_with_locants(const Molecule& molecule, const std::set<int>& atoms,
                                        std::map<int, std::string>& atom_locants);

// The component namer's entries behind the four above; install_recursive_namers
// is called once, by the component namer, before any naming.
struct RecursiveNamers {
  std::string (*component)(const Molecule&, const std::set<int>&, NamedComponent*, bool) = nullptr;
  std::string (*subgraph_with_locants)(const Molecule&, int, const std::set<int>&, int, bool&,
                                       std::map<std::string, int>&) = nullptr;
  std::string (*component_with_locants)(const Molecule&, const std::set<int>&, std::map<int, std::string>&) = nullptr;
};
bool install_recursive_namers(const RecursiveNamers& namers);

// (molecule, branch root, atoms not to enter, attachment atom, flag) -> the
// branch's substituent prefix, or empty.
using SubstituentNamer = std::function<std::string(const Molecule&, int, const std::set<int>&, int, bool&)>;

// The calling thread's switch: isotope labels may be cited (name_component sets
// it for one call).
bool& isotope_citation_enabled();
// The labelled atoms whose labels a name cited so far on this thread (filled by
// apply_isotope_labels); name_component checks that none of its labels was lost.
std::set<int>& isotope_cited_atoms();

}  // namespace quorvane::naming::oc
