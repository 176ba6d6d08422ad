// Naming a whole naming molecule: every connected component on its own, the
// components ordered as salt names are written, whole-molecule names for salts,
// hydrates and hydrohalides, and the read-back checks of names that carry metals or
// charges (a name that does not read back to the same structure is refused).
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

struct ComponentSummary {
  std::string name;
  int charge = 0;
  bool metal_cation = false;
  bool metal_other = false;
  bool water = false;
  std::string anion_name;  // a neutral hydrogen halide: "chloride", ...
  bool has_nitrogen = false;
};

using NamedEntry = std::pair<std::string, int>;  // (name, charge)

std::string name_molecule_components(const Molecule& molecule, std::vector<NamedComponent>& records, bool isotopes);
std::string name_one_component(const Molecule& molecule, const std::set<int>& atoms, NamedComponent* record,
                               bool isotopes, ComponentSummary& summary);
void refuse_metal_with_neutral_ligands(const std::vector<ComponentSummary>& summaries);
// A ring through a metal that has no replacement prefix names no parent ring: it is
// a chelate or metallocycle, stated only by additive nomenclature.
void refuse_metal_rings(const Molecule& molecule, const std::set<int>& atoms);
void check_charge_read_back(const Molecule& molecule, const std::string& name);
void check_composition_read_back(const Molecule& molecule, const std::string& name);

// Lone metal cations, metal hydrides and neutral metal halides.
bool name_single_metal_component(const Molecule& molecule, const std::set<int>& atoms, std::string& name,
                                 bool& cation);
ComponentSummary summarize_component(const Molecule& molecule, const std::set<int>& atoms, const std::string& name);
int component_charge(const Molecule& molecule, const std::set<int>& atoms);
std::string hydrate_word(int n, int denominator);
std::string join_component_names(const std::vector<NamedEntry>& entries);
// Cation-like entries (a positive charge or a salt metal name) first, then names
// byte-wise.
bool salt_component_order(const NamedEntry& a, const NamedEntry& b);
std::string compose_multi_component_name(const Molecule& molecule, const std::vector<ComponentSummary>& summaries);

}  // namespace quorvane::naming::oc
