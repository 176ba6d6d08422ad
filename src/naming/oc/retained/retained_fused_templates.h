// The retained fused-parent templates (naphthalene, 1H-indole, purine, gonane and
// also retained monocycles), read from retained_fused_graph_templates.json and the
// extra entries of the rules' retained_fused_polycycle_specs, validated, and looked
// up by name; and the gate that says which of them may parent a derivative name.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/oc_json.h"

namespace quorvane::naming::oc {

struct RetainedFusedTemplateAtom {
  std::string locant;
  std::string symbol = "C";
  int32_t charge = 0;
  bool aromatic = true;
  bool fusion = false;
  bool default_h = false;
  bool interior = false;
  bool saturated = false;
};

struct RetainedFusedTemplateBond {
  std::string first;
  std::string second;
  std::string bond_class = "aromatic";
};

struct RetainedFusedTemplate {
  std::string name;
  bool pin = true;
  int32_t priority = 1000;  // lower ranks first
  std::vector<std::string> aliases;
  std::string attached_prefix;
  bool has_attached_prefix = false;
  std::string derivative_stem;
  bool has_derivative_stem = false;
  std::vector<std::string> default_indicated_h;
  std::vector<std::string> locants;  // numbering order
  std::vector<RetainedFusedTemplateAtom> atoms;
  std::vector<RetainedFusedTemplateBond> bonds;
  std::vector<std::vector<std::string>> rings;
  std::vector<std::string> fusion_atoms;
  std::vector<std::string> peripheral_atoms;
  std::vector<std::string> interior_atoms;
  std::string numbering_policy = "retained_template";
  std::string aromatic_equivalence_policy = "neutral_kekule_equivalent";
  bool enabled = false;
  bool derivative_production_enabled = false;
  bool implied_stereo = false;
  int32_t mancude_double_bonds = 0;
  bool has_mancude_double_bonds = false;

  const RetainedFusedTemplateAtom* atom_at_locant(const std::string& locant) const;
  // The default indicated hydrogens, or the atoms neither aromatic nor fusion that
  // are no O, S, Se or Te.
  int hydrogen_position_count() const;
};

// What naming and numbering learn about a retained fused parent by its name.
struct RetainedFusedTemplateSummary {
  std::vector<std::string> default_indicated_h;
  std::vector<std::string> fusion_atoms;
  std::string derivative_stem;
  bool has_derivative_stem = false;
  int32_t hydrogen_position_count = 0;
  int32_t mancude_double_bonds = 0;
  bool indicated_h_from_structure = false;
};

RetainedFusedTemplateSummary summary_of(const RetainedFusedTemplate& t);

// The name without a leading indicated-hydrogen prefix ("1H-isoindole" and
// "2H-isoindole" both give "isoindole"; "2H,4H-1,3-dioxine" gives "1,3-dioxine").
std::string without_indicated_hydrogen(const std::string& name);

// Builds one list from the document (and the rules' template entries); a document
// error throws std::runtime_error "oc_retained_fused: " + message.
std::vector<RetainedFusedTemplate> load_retained_fused_templates(bool include_disabled);
std::vector<RetainedFusedTemplate> load_retained_fused_templates_from(const oc_json::Value& document,
                                                                     const oc_json::Value* rule_specs,
                                                                     bool include_disabled);
// The process-wide lists, both built on the first request (a failed build is tried
// again by the next request).
const std::vector<RetainedFusedTemplate>& retained_fused_templates(bool include_disabled);
// The first template of that exact name, enabled or not; aliases are not searched.
// After the templates come the parents named by a fusion name on this thread.
bool lookup_retained_fused_template(const std::string& name, RetainedFusedTemplateSummary& out);
// A fusion-named parent hydride whose drawn saturation is cited as for a
// template: hydro prefixes, indicated and added hydrogen.
void register_fusion_parent_summary(const std::string& name, const RetainedFusedTemplateSummary& summary);

struct RetainedFusedDerivativeGate {
  std::set<std::string> production_parent_names;
  std::set<std::string> allowed_principal_keys;
  bool allows_no_principal_group = false;
  std::set<std::string> allowed_group_keys;
  std::set<std::string> allowed_substituent_names;
};

RetainedFusedDerivativeGate read_retained_fused_derivative_gate();
RetainedFusedDerivativeGate read_retained_fused_derivative_gate_from(const oc_json::Value& snapshot);
const RetainedFusedDerivativeGate& retained_fused_derivative_gate_instance();

}  // namespace quorvane::naming::oc
