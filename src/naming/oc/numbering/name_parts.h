// NameParts: everything the final assembly needs to write the name of one parent
// (a component's or a substituent branch's): ring-system data, the parent's own
// name, how a branch is attached, the prefix lists, multiple-bond and hydrogen
// citations, the isotope descriptor and the maps from locants to atoms. The
// collecting steps append records; only the assembly writes text.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/numbering/parent_selection.h"
#include "naming/oc/retained/retained_fused_templates.h"

namespace quorvane::naming {
class Molecule;
}

namespace quorvane::naming::oc {

struct HydrogenCitation {
  std::string kind;  // "indicated_hydrogen", "added_hydrogen" or "additive_hydrogen"
  std::string rule;
  std::vector<std::string> locants;
  std::vector<int> atoms;
  std::string citation = "indicated_hydrogen";
};

struct PrefixEntry {
  std::string text;
  std::vector<std::string> locants;
  std::set<int> atoms;
  std::set<int> charged_atoms;
  std::set<int> extra_atoms;
  bool special = false;
  std::array<std::string, 3> special_texts;
  std::vector<std::string> special_list;
  std::vector<std::pair<std::string, std::string>> special_pairs;
  bool has_stereo = false;
  std::string special_stereo;  // a spiro side component's own CIP descriptors ("6R")
};

// A special prefix as a branch namer hands it over: three texts, a list, pairs.
struct SpecialPrefix {
  std::array<std::string, 3> texts;
  std::vector<std::string> list;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string stereo;
};

struct MultipleBondCitation {
  std::string kind;  // "double" or "triple"
  std::vector<std::string> locants;
  std::set<int> atoms;
  std::set<int> bonds;
};

struct ChargedAtom {
  std::string locant;
  std::string symbol;
  int charge = 0;
  int atom = 0;
};

struct PrincipalGroup {
  std::string key;  // the group's class, such as "ketone"
  std::vector<std::string> locants;
  std::set<int> atoms;
};

struct NameParts {
  int parent_atom_count = 0;
  bool ring_system = false;
  bool bicyclo = false;
  bool spiro = false;
  bool polycyclo = false;
  std::array<int, 3> bicyclo_numbers{0, 0, 0};
  std::array<int, 2> spiro_numbers{0, 0};
  std::string parent_descriptor;
  bool has_parent_descriptor = false;
  bool is_substituent = false;
  // A substituent whose attachment atom carries its oxo group ("butanoyl").
  bool is_acyl = false;
  bool attached_by_double = false;
  bool attached_by_triple = false;
  std::string attachment_locant = "1";
  std::string override_text;
  bool has_override_text = false;
  std::string second_parent_text;
  bool has_second_parent_text = false;
  std::string parent_name;
  bool has_parent_name = false;
  RetainedFusedTemplateSummary retained_template;
  bool has_retained_template = false;
  std::string isotope_descriptor;
  std::vector<PrefixEntry> replacement_prefixes;
  bool has_principal_group = false;
  PrincipalGroup principal_group;
  std::vector<MultipleBondCitation> multiple_bonds;
  std::vector<PrefixEntry> substituent_prefixes;
  std::vector<std::pair<std::string, std::string>> stereo_descriptors;
  std::vector<std::string> indicated_h_locants;
  std::vector<HydrogenCitation> hydrogen_citations;
  std::vector<ChargedAtom> charged_atoms;
  std::set<int> parent_atoms;
  std::set<int> parent_bonds;
  std::map<std::string, int> locant_atoms;
  std::map<std::string, std::string> locant_symbols;
  std::map<std::string, int> locant_charges;
  std::map<std::pair<std::string, std::string>, int> locant_pair_orders;
  std::map<std::pair<std::string, std::string>, int> locant_pair_bonds;
  // Prefixes with N locants on amidine, hydrazide, urea, guanidine and hydrazone
  // nitrogens, and the atoms of those groups cited in front of the name.
  std::vector<PrefixEntry> n_locant_prefixes;
  std::set<int> n_locant_front_atoms;
  // The nitrogen each of those N locants stands at, and the locant of the carbon
  // between numbered urea nitrogens ("2", or "" for guanidine's, which has none):
  // these replace the one-atom parent's "1".
  std::map<int, std::string> n_locant_nitrogens;
  // Locant groups the lowest-locant search found redundant.
  std::set<std::string> omitted_unsaturation_kinds;
  bool omit_suffix_locants = false;
  std::set<std::string> omitted_prefix_locants;
  // Texts around the parent: put directly in front of the parent text, in front of
  // the whole name with a hyphen, and the front-modifier words of functional-class
  // names (the alkyl words of esters) with the locant each stands at.
  std::string leading_text;
  std::vector<std::string> leading_prefixes;
  std::vector<std::string> front_modifier_names;
  std::vector<std::string> front_modifier_locants;
  std::set<int> front_modifier_atoms;
  // The atoms of those words' own parents with their locants in the word (ethyl
  // C1 and C2 of "ethyl acetate"): the name cites them, Number Atoms shows them.
  std::map<int, std::string> front_modifier_atom_locants;
  std::set<int> front_modifier_charged_atoms;
  // N-substituents of a hydrazone principal group on a parent holding nitrogen,
  // cited without locants by the hydrazone assembly.
  std::vector<PrefixEntry> hydrazone_n_substituents;
  std::vector<PrefixEntry> lambda_descriptors;
  // The parent text goes in square brackets when no prefix is cited.
  bool bracketed_parent = false;
  // The parent is a ring assembly (its locants are always cited).
  bool ring_assembly = false;
  // Spiro side components stand beside the parent in a spiro[...] text, so no
  // locant of the parent is implied.
  bool spiro_union = false;
};

// One named component: its name and atoms, and its parts when it was named through
// a parent and its numbering.
struct NamedComponent {
  std::string name;
  std::set<int> atoms;
  bool has_parts = false;  // named through parent and numbering, so parts is filled
  NameParts parts;
};

// A fresh record for the numbered parent; attachment and outside are -1 for a
// component.
void build_name_parts(NameParts& out, const Molecule& molecule, const std::vector<int>& parent,
                      const LocantMap& locants, const ParentSelection& selection, int attachment, int outside);
void set_parent_name(NameParts& parts, const std::string& name, const RetainedFusedTemplateSummary& summary,
                     bool with_template);

// Replacement prefixes ("oxa", "1lambda^6-thia") of a parent named from its skeleton.
void apply_lambda_convention(const Molecule& molecule, NameParts& parts, const std::vector<int>& parent,
                             const LocantMap& locants);
// Merges repeats of a prefix (same text and stereo flag) into one entry.
void add_prefix(NameParts& parts, const std::string& text, const std::string& locant, const std::set<int>& atoms,
                bool has_stereo);
void add_special_prefix(NameParts& parts, const std::string& locant, const std::set<int>& atoms,
                        const SpecialPrefix& description);
// The double and triple bonds of a parent named from its skeleton.
void apply_unsaturation(const Molecule& molecule, NameParts& parts, const std::vector<int>& parent,
                        const LocantMap& locants, bool bicyclo, bool spiro, bool polycyclo);

}  // namespace quorvane::naming::oc
