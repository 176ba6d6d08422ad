/*
 * Reads retained fused parents from JSON into templates, checks them and keeps them for the
 * matching code. read_entry merges an entry, its template object and an optional base template,
 * validate enforces the consistency that matching relies on, and retained_fused_templates caches
 * the enabled and the complete list on first use. Parents built at run time go into a separate
 * registry for each thread, which lookup_retained_fused_template consults after the templates. The
 * derivative gate is read from another document and cached in the same way. Bad template data ends
 * in an exception, not in a skipped entry.
 */
#include "naming/oc/retained/retained_fused_templates.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "naming/oc/base/baked_documents.h"
#include "naming/oc/base/namer_rules.h"

namespace quorvane::naming::oc {
namespace {

using oc_json::Value;

// Being noreturn, it lets callers go on to use a pointer right after the check that would have
// failed.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error("oc_retained_fused: " + message); }

// The value of the first of the objects that has the key (whatever its kind).
const Value* first_member(const std::vector<const Value*>& where, const char* key) {
  // Null entries are passed over, so the lists can hold the base template pointer even when there
  // is none.
  for (const Value* v : where)
    if (v)
      if (const Value* m = v->find(key)) return m;
  return nullptr;
}

// A missing member, or one that is not an array, reads the same as an empty list.
std::vector<std::string> string_list(const Value* v) {
  std::vector<std::string> out;
  if (!v || v->kind != oc_json::kArray) return out;
  for (const Value& e : v->as_array()) out.push_back(e.as_string());
  return out;
}

bool bool_or(const Value* v, bool fallback) { return v && v->kind == oc_json::kBool ? v->flag : fallback; }

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// A listed atom counts as aromatic unless it says otherwise, while its other flags default to
// false. A charge that is not an integer becomes 0.
RetainedFusedTemplateAtom read_atom(const Value& a) {
  RetainedFusedTemplateAtom atom;
  atom.locant = a.at("locant").as_string();
  if (const Value* s = a.find("symbol")) atom.symbol = s->as_string();
  if (const Value* c = a.find("charge")) atom.charge = c->kind == oc_json::kInt ? int32_t(c->integer) : 0;
  atom.aromatic = bool_or(a.find("aromatic"), true);
  atom.fusion = bool_or(a.find("fusion"), false);
  atom.default_h = bool_or(a.find("default_h"), false);
  atom.interior = bool_or(a.find("interior"), false);
  atom.saturated = bool_or(a.find("saturated"), false);
  return atom;
}

// Throws at the first inconsistency. The matching code dereferences atom_at_locant for each listed
// locant without a null test, so the agreement of atoms and locants checked here is a precondition
// for it.
void validate(const RetainedFusedTemplate& t) {
  const std::string& name = t.name;
  if (name.empty()) fail("retained fused template requires a name");
  if (t.locants.empty()) fail("retained fused template " + name + " has no locants");
  const std::set<std::string> locants(t.locants.begin(), t.locants.end());
  if (locants.size() != t.locants.size()) fail("template " + name + " has duplicate locants");
  std::set<std::string> atom_locants;
  for (const RetainedFusedTemplateAtom& a : t.atoms)
    if (!atom_locants.insert(a.locant).second) fail("template " + name + " has duplicate atom locants");
  // Together with the two duplicate checks this gives exactly one atom for each locant, in both
  // directions.
  if (atom_locants != locants) fail("template " + name + " atom locants do not match the locant list");
  for (const std::vector<std::string>& ring : t.rings) {
    if (ring.size() < 3) fail("template " + name + " has a ring with fewer than 3 atoms");
    for (const std::string& l : ring)
      if (!locants.count(l)) fail("template " + name + " ring references unknown locant");
  }
  // The check runs one way: an atom flagged as fusion must be listed, but a listed locant need not
  // have the flag on its atom.
  for (const RetainedFusedTemplateAtom& a : t.atoms)
    if (a.fusion && !contains(t.fusion_atoms, a.locant))
      fail("fusion atom " + a.locant + " is not listed in fusion_atoms for " + name);
  for (const std::vector<std::string>* list :
       {&t.fusion_atoms, &t.peripheral_atoms, &t.interior_atoms, &t.default_indicated_h})
    for (const std::string& l : *list)
      if (!locants.count(l)) fail("template " + name + " references unknown locant " + l);
  static const std::set<std::string> classes = {"single", "double", "aromatic", "mancude", "fusion"};
  std::set<std::pair<std::string, std::string>> seen;
  for (const RetainedFusedTemplateBond& b : t.bonds) {
    if (!classes.count(b.bond_class)) fail("unknown bond class " + b.bond_class + " in template " + name);
    if (b.first == b.second) fail("invalid bond locants in template " + name);
    if (!locants.count(b.first) || !locants.count(b.second)) fail("template " + name + " bond references unknown locants");
    // minmax puts the two locants in a fixed order, so a bond 1-2 and a bond 2-1 count as the same
    // one.
    if (!seen.insert(std::minmax(b.first, b.second)).second) fail("template " + name + " has a duplicate bond");
  }
}

// Builds one template from up to three layers and validates the merged result. A base template
// that is named but not found is an error, because the missing layer would leave gaps.
RetainedFusedTemplate read_entry(const Value& e, const Value* base_templates) {
  const Value* t = e.find("template");
  if (!t || t->kind != oc_json::kObject) fail("retained fused parent has no graph template");
  const Value* b = nullptr;
  if (const Value* name = t->find("base_template"); name && name->kind == oc_json::kString) {
    b = base_templates ? base_templates->find(name->text) : nullptr;
    if (!b) fail("unknown retained fused base template " + name->text);
  }
  // The order of each list is its precedence. Naming data prefer the entry, graph data come from
  // the template or its base without asking the entry, and the locants turn to the entry last.
  const std::vector<const Value*> etb{&e, t, b}, tb{t, b}, tbe{t, b, &e};
  RetainedFusedTemplate r;
  r.name = e.at("name").as_string();
  r.pin = bool_or(first_member(etb, "pin"), true);
  // A priority that is present but not an integer becomes 1000; an absent one keeps the struct's
  // default.
  if (const Value* p = first_member(etb, "priority")) r.priority = p->kind == oc_json::kInt ? int32_t(p->integer) : 1000;
  r.aliases = string_list(first_member(etb, "aliases"));
  // The entry's own two keys come before the template and its base. The first member found ends
  // the search, so one that is not a string leaves the parent without a prefix.
  const Value* prefix = e.find("attached_prefix");
  if (!prefix) prefix = e.find("fusion_prefix");
  if (!prefix) prefix = first_member(tb, "attached_prefix");
  if (prefix && prefix->kind == oc_json::kString) {
    r.attached_prefix = prefix->text;
    r.has_attached_prefix = true;
  }
  if (const Value* s = first_member(etb, "derivative_stem"); s && s->kind == oc_json::kString) {
    r.derivative_stem = s->text;
    r.has_derivative_stem = true;
  }
  r.default_indicated_h = string_list(first_member(etb, "default_indicated_h"));
  r.locants = string_list(first_member(tbe, "locants"));
  r.fusion_atoms = string_list(first_member(tb, "fusion_atoms"));
  const Value* atoms = first_member(tb, "atoms");
  // An explicit, non-empty atom list is used as it stands. An empty one counts as absent and leads
  // to the atoms being built from the locants below.
  if (atoms && atoms->kind == oc_json::kArray && !atoms->as_array().empty()) {
    for (const Value& a : atoms->as_array()) r.atoms.push_back(read_atom(a));
  } else {
    // Heteroatoms and overrides are read from the template itself, not from its base, so a variant
    // can share a base skeleton and state just its own changes.
    std::map<std::string, std::string> hetero;
    if (const Value* h = t->find("heteroatoms"); h && h->kind == oc_json::kArray)
      for (const Value& x : h->as_array()) hetero[x.at("locant").as_string()] = x.at("symbol").as_string();
    std::map<std::string, const Value*> overrides;
    if (const Value* o = t->find("atom_overrides"); o && o->kind == oc_json::kArray)
      for (const Value& x : o->as_array()) overrides[x.at("locant").as_string()] = &x;
    // This list skips the entry, unlike r.default_indicated_h above: an entry that replaces the
    // indicated hydrogen does not change the default_h flags of the atoms.
    const std::vector<std::string> default_h = string_list(first_member(tb, "default_indicated_h"));
    for (const std::string& l : r.locants) {
      RetainedFusedTemplateAtom a;
      a.locant = l;
      if (const auto it = hetero.find(l); it != hetero.end()) a.symbol = it->second;
      a.fusion = contains(r.fusion_atoms, l);
      a.default_h = contains(default_h, l);
      // An override changes the members it names and leaves the rest as derived. It may even
      // rename the locant, in which case the result must still match the locant list in validate.
      if (const auto it = overrides.find(l); it != overrides.end()) {
        const Value& o = *it->second;
        if (const Value* v = o.find("locant")) a.locant = v->as_string();
        if (const Value* v = o.find("symbol")) a.symbol = v->as_string();
        if (const Value* v = o.find("charge")) a.charge = v->kind == oc_json::kInt ? int32_t(v->integer) : 0;
        if (const Value* v = o.find("aromatic")) a.aromatic = bool_or(v, true);
        if (const Value* v = o.find("fusion")) a.fusion = bool_or(v, false);
        if (const Value* v = o.find("default_h")) a.default_h = bool_or(v, false);
        if (const Value* v = o.find("interior")) a.interior = bool_or(v, false);
        if (const Value* v = o.find("saturated")) a.saturated = bool_or(v, false);
      }
      r.atoms.push_back(std::move(a));
    }
  }
  if (const Value* bonds = first_member(tb, "bonds"); bonds && bonds->kind == oc_json::kArray)
    for (const Value& x : bonds->as_array()) {
      // Locants beyond the first two are ignored, while fewer than two are an error.
      const Value* l = x.find("locants");
      if (!l || l->kind != oc_json::kArray || l->as_array().size() < 2)
        fail("retained fused bond template requires a locants list");
      RetainedFusedTemplateBond bond;
      bond.first = l->as_array()[0].as_string();
      bond.second = l->as_array()[1].as_string();
      if (const Value* c = x.find("bond_class")) bond.bond_class = c->as_string();
      r.bonds.push_back(std::move(bond));
    }
  if (const Value* rings = first_member(tb, "rings"); rings && rings->kind == oc_json::kArray)
    for (const Value& ring : rings->as_array()) r.rings.push_back(string_list(&ring));
  // Without this key every locant counts as peripheral. A key that is present with an empty list
  // leaves the list empty.
  if (const Value* p = first_member(tb, "peripheral_atoms")) {
    r.peripheral_atoms = string_list(p);
  } else {
    r.peripheral_atoms = r.locants;
  }
  r.interior_atoms = string_list(first_member(tb, "interior_atoms"));
  if (const Value* p = first_member(tb, "numbering_policy")) r.numbering_policy = p->as_string();
  if (const Value* p = first_member(tb, "aromatic_equivalence_policy")) r.aromatic_equivalence_policy = p->as_string();
  // The template's or base's flag wins even when it is false; the entry's template_enabled counts
  // when neither has one. With no flag at all the template is disabled.
  if (const Value* en = first_member(tb, "enabled")) {
    r.enabled = bool_or(en, false);
  } else {
    r.enabled = bool_or(e.find("template_enabled"), false);
  }
  r.derivative_production_enabled = bool_or(first_member(tb, "derivative_production_enabled"), false);
  r.implied_stereo = bool_or(first_member(tb, "implied_stereo"), false);
  // A null count is treated as absent, so has_mancude_double_bonds separates an unknown count from
  // a stated 0.
  if (const Value* m = first_member(tb, "mancude_double_bonds"); m && m->kind != oc_json::kNull) {
    r.mancude_double_bonds = int32_t(m->as_int());
    r.has_mancude_double_bonds = true;
  }
  // Validation waits until all layers and overrides are merged, since a single layer may be
  // incomplete.
  validate(r);
  return r;
}

struct TemplateLists {
  std::vector<RetainedFusedTemplate> enabled;
  std::vector<RetainedFusedTemplate> all;
};

}  // namespace

// The pointer leads into atoms and holds as long as the template is neither moved nor changed; an
// unknown locant gives null.
const RetainedFusedTemplateAtom* RetainedFusedTemplate::atom_at_locant(const std::string& locant) const {
  for (const RetainedFusedTemplateAtom& a : atoms)
    if (a.locant == locant) return &a;
  return nullptr;
}

// The stated default positions win. Without them the count covers atoms that are neither aromatic,
// fusion nor chalcogen: three non-aromatic atoms of which one is O and one is a fusion atom give
// 1.
int RetainedFusedTemplate::hydrogen_position_count() const {
  if (!default_indicated_h.empty()) return int(default_indicated_h.size());
  int n = 0;
  for (const RetainedFusedTemplateAtom& a : atoms)
    n += !a.aromatic && !a.fusion && a.symbol != "O" && a.symbol != "S" && a.symbol != "Se" && a.symbol != "Te";
  return n;
}

// Removes a leading hydrogen citation and returns the whole name when the start does not parse as
// one. "1H-isoindole" gives "isoindole", while in "1,2-" the comma stands where H is needed, so
// nothing is removed.
std::string without_indicated_hydrogen(const std::string& name) {
  size_t i = 0;
  for (;;) {
    const size_t start = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    if (i == start) return name;
    // Allows for one letter in the locant, as in "4aH-".
    if (i < name.size() && name[i] >= 'a' && name[i] <= 'z') ++i;
    if (i >= name.size() || name[i] != 'H') return name;
    ++i;
    // A comma leads to another pass, so "1H,3H-" is removed as a whole.
    if (i < name.size() && name[i] == ',') {
      ++i;
      continue;
    }
    return i < name.size() && name[i] == '-' ? name.substr(i + 1) : name;
  }
}

RetainedFusedTemplateSummary summary_of(const RetainedFusedTemplate& t) {
  RetainedFusedTemplateSummary s;
  s.default_indicated_h = t.default_indicated_h;
  s.fusion_atoms = t.fusion_atoms;
  s.derivative_stem = t.derivative_stem;
  s.has_derivative_stem = t.has_derivative_stem;
  s.hydrogen_position_count = t.hydrogen_position_count();
  // The summary has no flag for an unknown count, so 0 stands for both unknown and none.
  s.mancude_double_bonds = t.has_mancude_double_bonds ? t.mancude_double_bonds : 0;
  return s;
}

// Parents of the document come before the rule specs, and the order is kept, so of two templates
// with one name the lookup finds the document's.
std::vector<RetainedFusedTemplate> load_retained_fused_templates_from(const Value& doc, const Value* rule_specs,
                                                                     bool include_disabled) {
  std::vector<RetainedFusedTemplate> out;
  const Value* base = doc.find("base_templates");
  const auto take = [&](const Value& entry) {
    // Disabled entries are read and validated before the filter, so a faulty one stops the load
    // even when it would not be kept.
    RetainedFusedTemplate t = read_entry(entry, base);
    if (include_disabled || t.enabled) out.push_back(std::move(t));
  };
  if (const Value* parents = doc.find("parents"); parents && parents->kind == oc_json::kArray)
    for (const Value& e : parents->as_array()) take(e);
  if (rule_specs && rule_specs->kind == oc_json::kArray)
    for (const Value& e : rule_specs->as_array())
      if (e.kind == oc_json::kObject && e.find("template")) take(e);
  return out;
}

// Reads and builds everything again on each call; retained_fused_templates is the cached way in.
std::vector<RetainedFusedTemplate> load_retained_fused_templates(bool include_disabled) {
  return load_retained_fused_templates_from(baked_document("retained_fused_graph_templates.json"),
                                            namer_rules().retained_fused_polycycle_specs, include_disabled);
}

// The returned list stays in place for the rest of the run, which lets candidates keep pointers
// into it. The two lists hold separate copies, so a template should be compared by name across
// them and not by address.
const std::vector<RetainedFusedTemplate>& retained_fused_templates(bool include_disabled) {
  // A throwing initialiser leaves the static unbuilt, so the next call tries again.
  static const TemplateLists lists = [] {
    TemplateLists built;
    built.enabled = load_retained_fused_templates(false);
    built.all = load_retained_fused_templates(true);
    return built;
  }();
  return include_disabled ? lists.all : lists.enabled;
}

namespace {

// Each thread has its own map, so no lock is needed, but a summary registered on one thread is not
// found from another.
std::map<std::string, RetainedFusedTemplateSummary>& fusion_parent_summaries() {
  thread_local std::map<std::string, RetainedFusedTemplateSummary> summaries;
  return summaries;
}

}  // namespace

// Templates, disabled ones included, come before the registry, so a registered summary with a
// template's name stays hidden. On failure out is left alone.
bool lookup_retained_fused_template(const std::string& name, RetainedFusedTemplateSummary& out) {
  for (const RetainedFusedTemplate& t : retained_fused_templates(true))
    if (t.name == name) {
      out = summary_of(t);
      return true;
    }
  const auto& fused = fusion_parent_summaries();
  if (const auto it = fused.find(name); it != fused.end()) {
    out = it->second;
    return true;
  }
  return false;
}

// Registering a name again replaces the earlier summary on this thread.
void register_fusion_parent_summary(const std::string& name, const RetainedFusedTemplateSummary& summary) {
  fusion_parent_summaries()[name] = summary;
}

RetainedFusedDerivativeGate read_retained_fused_derivative_gate_from(const Value& snapshot) {
  const Value& section = snapshot.at("retained_fused_derivative_gate");
  RetainedFusedDerivativeGate g;
  for (const Value& v : section.at("production_parent_names").as_array()) g.production_parent_names.insert(v.as_string());
  for (const Value& v : section.at("allowed_principal_keys").as_array()) {
    // A null among the principal keys is the document's way of allowing a parent without a
    // principal group, so it becomes a flag instead of a key.
    if (v.kind == oc_json::kNull) {
      g.allows_no_principal_group = true;
    } else {
      g.allowed_principal_keys.insert(v.as_string());
    }
  }
  for (const Value& v : section.at("allowed_group_keys").as_array()) g.allowed_group_keys.insert(v.as_string());
  for (const Value& v : section.at("allowed_substituent_names").as_array())
    g.allowed_substituent_names.insert(v.as_string());
  return g;
}

RetainedFusedDerivativeGate read_retained_fused_derivative_gate() {
  return read_retained_fused_derivative_gate_from(baked_document("parser_grammar_snapshot.json"));
}

// Read on first use and shared afterwards. If reading throws, the static stays unbuilt and the
// next call tries again.
const RetainedFusedDerivativeGate& retained_fused_derivative_gate_instance() {
  static const RetainedFusedDerivativeGate gate = read_retained_fused_derivative_gate();
  return gate;
}

}  // namespace quorvane::naming::oc
