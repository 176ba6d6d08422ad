/*
 * Turns the JSON rule document into one NamerRules object made of lists, sets, maps and the
 * functional-group table. build_namer_rules takes the sections in turn and passes each to a small
 * reader for its shape, or reads it in place when the shape occurs once. Deriving group families
 * goes back to the document's sections, not to the half-filled object. Some nested specs stay as
 * pointers into the document, which must therefore outlive the rules. namer_rules holds the shared
 * instance, and the table's methods then answer by key, family or seniority without changing it.
 */
#include "naming/oc/base/namer_rules.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "naming/oc/base/baked_documents.h"

namespace quorvane::naming::oc {
namespace {

using oc_json::Value;

std::vector<std::string> read_string_list_section(const Value& v) { return v.as_string_list(); }

// Repeated entries collapse and the result iterates in sorted order, not in document order.
std::set<std::string> read_string_set_section(const Value& v) {
  const std::vector<std::string> list = v.as_string_list();
  return {list.begin(), list.end()};
}

// The map alone would iterate in sorted order. Walking keys and looking each one up visits a
// repeated key twice, both times with its first value.
OrderedTextMap read_ordered_text_map_section(const Value& v) {
  OrderedTextMap out;
  for (const oc_json::Member& m : v.as_object()) {
    out.map.emplace(m.key, m.value.as_string());
    out.keys.push_back(m.key);
  }
  return out;
}

// The standard base-10 string-to-int rules: leading white space skipped, trailing
// characters ignored.
int32_t text_to_int(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an ERANGE left by an
  // earlier call would otherwise reject a good number.
  errno = 0;
  const long v = std::strtol(begin, &end, 10);
  // No digits were consumed, as for an empty key or "abc"; "12abc" passes and gives 12.
  if (end == begin) throw std::invalid_argument("invalid stoi argument");
  // Both tests are needed because the width of long varies by platform. With a 64-bit long,
  // "3000000000" parses without ERANGE and only the comparison stops it; with a 32-bit long,
  // strtol clamps the value and only ERANGE shows the overflow.
  if (errno == ERANGE || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw std::out_of_range("stoi argument out of range");
  return int32_t(v);
}

// JSON keys are text, so they are converted here and the map iterates by number, 9 before 10. Keys
// that convert to the same number, such as "5" and "05", keep the first value.
std::map<int32_t, std::string> read_int_keyed_text_section(const Value& v) {
  std::map<int32_t, std::string> out;
  for (const oc_json::Member& m : v.as_object()) out.emplace(text_to_int(m.key), m.value.as_string());
  return out;
}

std::map<std::string, int32_t> read_text_int_section(const Value& v) {
  std::map<std::string, int32_t> out;
  for (const oc_json::Member& m : v.as_object()) out.emplace(m.key, int32_t(m.value.as_int()));
  return out;
}

std::vector<PostprocessReplacement> read_replacement_section(const Value& v) {
  std::vector<PostprocessReplacement> out;
  for (const Value& row : v.as_array()) {
    PostprocessReplacement r;
    r.pattern = row.at("pattern").as_string();
    r.replacement = row.at("replacement").as_string();
    // Without this member the category keeps the struct's default, "migration", and a missing
    // reason stays empty.
    if (const Value* c = row.find("category")) r.category = c->as_string();
    if (const Value* c = row.find("reason")) r.reason = c->as_string();
    out.push_back(std::move(r));
  }
  return out;
}

// Falls back to the single position 0 when the suffix is missing, not a string or empty, when
// there is no multi_suffix, or when it is null or an object without "multiplier_positions". A
// listed array is taken as it stands, so an empty one gives no positions at all. A text
// multi_suffix is refused, but only once a usable suffix has been found.
std::vector<int32_t> read_multiplier_positions(const Value* suffix, const Value* multi) {
  const bool has_suffix = suffix && suffix->kind == oc_json::kString && !suffix->text.empty();
  if (!has_suffix || !multi) return {0};
  if (multi->kind == oc_json::kString)
    raise_rules_error("string-form multi_suffix is not supported; regenerate the tables from upstream");
  if (multi->kind == oc_json::kObject) {
    if (const Value* pos = multi->find("multiplier_positions")) {
      std::vector<int32_t> out;
      for (const Value& p : pos->as_array()) out.push_back(int32_t(p.as_int()));
      return out;
    }
  }
  return {0};
}

bool array_holds(const Value& section, const std::string& key) {
  for (const Value& e : section.as_array())
    if (e.as_string() == key) return true;
  return false;
}

// Works out the families of a group whose row does not list them, from the sections that mention
// its key. It must read the document and not call namer_rules(), because it runs while that
// function's static object is still being built. A key listed in both "ester_like_prefix_groups"
// and "sulfonyl_prefix_groups" gets {"ester_like", "sulfonyl"}.
std::vector<std::string> derive_group_families(const std::string& key) {
  static const std::pair<const char*, const char*> array_families[] = {
      {"chain_external_carbonyl", "chain_external_carbonyl_groups"},
      {"prefix_skip", "prefix_groups_to_skip"},
      {"ester_like", "ester_like_prefix_groups"},
      {"peroxy_ester", "peroxy_ester_groups"},
      {"amide_like", "amide_like_prefix_groups"},
      {"carboxy_prefix", "carboxy_prefix_groups"},
      {"cyano_prefix", "cyano_prefix_groups"},
      {"peroxy_acid", "peroxy_acid_prefix_groups"},
      {"sulfonyl", "sulfonyl_prefix_groups"},
      {"front_modifier", "front_modifier_principal_groups"},
      {"n_substitutable", "n_substituent_principal_groups"},
      {"hydrazone", "hydrazone_principal_groups"},
  };
  static const std::pair<const char*, const char*> object_families[] = {
      {"acid_halide", "acid_halide_prefixes"},
      {"direct_prefix", "direct_prefix_groups"},
      {"direct_group", "direct_group_prefixes"},
  };
  // The set puts the families in alphabetical order, whatever the order of the two tables above.
  std::set<std::string> families;
  for (const auto& [family, section] : array_families)
    if (array_holds(namer_rules_section(section), key)) families.insert(family);
  // In these sections the group keys are member names, so being present is enough and the value is
  // not looked at.
  for (const auto& [family, section] : object_families)
    if (namer_rules_section(section).find(key)) families.insert(family);
  return {families.begin(), families.end()};
}

// Builds one row per member in document order. Optional members are taken only when they have the
// expected kind, so a null prefix, suffix or seniority counts as absent and a non-boolean flag
// leaves the struct's default in place.
FunctionalGroupTable read_functional_groups(const Value& v) {
  FunctionalGroupTable table;
  for (const oc_json::Member& m : v.as_object()) {
    const Value& row = m.value;
    FunctionalGroupSpec s;
    s.key = m.key;
    s.role = row.at("role").as_string();
    const Value* prefix = row.find("prefix");
    // has_prefix keeps an empty prefix apart from a missing one; the lookups below test the flag,
    // not the text.
    if (prefix && prefix->kind == oc_json::kString) {
      s.prefix = prefix->text;
      s.has_prefix = true;
    }
    const Value* suffix = row.find("suffix");
    if (suffix && suffix->kind == oc_json::kString) {
      s.suffix = suffix->text;
      s.has_suffix = true;
    }
    const Value* multi = row.find("multi_suffix");
    s.has_multi_suffix = multi && multi->kind != oc_json::kNull;
    s.multiplier_positions = read_multiplier_positions(suffix, multi);
    if (const Value* sen = row.find("seniority"); sen && sen->kind == oc_json::kInt) {
      s.seniority = int32_t(sen->integer);
      s.has_seniority = true;
    }
    if (const Value* b = row.find("suffix_with_locant"); b && b->kind == oc_json::kBool) s.suffix_with_locant = b->flag;
    if (const Value* b = row.find("needs_locant"); b && b->kind == oc_json::kBool) s.needs_locant = b->flag;
    if (const Value* h = row.find("perception_handler")) s.perception_handler = h->as_string();
    if (const Value* h = row.find("prefix_handler")) s.prefix_handler = h->as_string();
    // An explicit list replaces the derived families entirely and is not merged with them, so an
    // empty list leaves the group in no family.
    if (const Value* f = row.find("families")) {
      s.families = f->as_string_list();
    } else {
      s.families = derive_group_families(s.key);
    }
    if (const Value* f = row.find("component_flags"); f && f->kind == oc_json::kArray) s.component_flags = f->as_string_list();
    if (const Value* f = row.find("postprocess_tags"); f && f->kind == oc_json::kArray) s.postprocess_tags = f->as_string_list();
    // The size before the push is the position the row is about to take, and the key must be read
    // before s is moved from. For a repeated key the index stays on the first row, while the later
    // one is still met by loops over rows.
    table.index.emplace(s.key, table.rows.size());
    table.rows.push_back(std::move(s));
  }
  return table;
}

// Lets the locant part of the sort pattern also take primed locants: "[0-9]+[a-z]*" becomes
// "[0-9]+[a-z]*'*", which matches "4a'" as well as "4a". The anchor is searched as plain text, not
// as a regex; only its first occurrence is extended, and a pattern without it comes back
// unchanged.
std::string insert_prime_marks(std::string pattern) {
  const std::string anchor = "[0-9]+[a-z]*";
  const size_t at = pattern.find(anchor);
  if (at != std::string::npos) pattern.insert(at + anchor.size(), "'*");
  return pattern;
}

}  // namespace

bool FunctionalGroupSpec::in_family(const std::string& name) const {
  return std::find(families.begin(), families.end(), name) != families.end();
}

const FunctionalGroupSpec& FunctionalGroupTable::at(const std::string& key) const {
  const FunctionalGroupSpec* s = find(key);
  // raise_rules_error must not return, since s is dereferenced right after it.
  if (!s) raise_rules_error("no such functional group: " + key);
  return *s;
}

// The index holds positions rather than pointers, so it stays valid when rows grows or the table
// is moved. The returned pointer does not: it lasts only while rows is left unchanged.
const FunctionalGroupSpec* FunctionalGroupTable::find(const std::string& key) const {
  const auto it = index.find(key);
  return it == index.end() ? nullptr : &rows[it->second];
}

// Null covers both an unknown key and a known group without a prefix.
const std::string* FunctionalGroupTable::prefix_of(const std::string& key) const {
  const FunctionalGroupSpec* s = find(key);
  return s && s->has_prefix ? &s->prefix : nullptr;
}

// On false, out is left as the caller passed it. An "acid_halide" prefix such as "chlorocarbonyl"
// comes out as "(chlorocarbonyl)".
bool FunctionalGroupTable::bracketed_prefix(const std::string& key, std::string& out) const {
  const FunctionalGroupSpec* s = find(key);
  if (!s || !s->has_prefix) return false;
  out = s->in_family("acid_halide") ? "(" + s->prefix + ")" : s->prefix;
  return true;
}

bool FunctionalGroupTable::direct_prefix(const std::string& key, std::string& out) const {
  const FunctionalGroupSpec* s = find(key);
  // A known group that has a prefix is still refused when its role is not "prefix" and it is
  // outside the "direct_group" family; out is then untouched.
  if (!s || (s->role != "prefix" && !s->in_family("direct_group")) || !s->has_prefix) return false;
  out = s->prefix;
  return true;
}

std::set<std::string> FunctionalGroupTable::keys_in_family(const std::string& family) const {
  std::set<std::string> out;
  for (const FunctionalGroupSpec& s : rows)
    if (s.in_family(family)) out.insert(s.key);
  return out;
}

// Unknown keys and groups without a seniority are passed over, so it throws only when no listed
// key has one, which includes an empty list. A smaller number is more senior: for seniorities 7, 3
// and 3 the second key wins, because the strict comparison does not let the third replace it.
const FunctionalGroupSpec& FunctionalGroupTable::most_senior(const std::vector<std::string>& keys) const {
  const FunctionalGroupSpec* best = nullptr;
  for (const std::string& k : keys) {
    const FunctionalGroupSpec* s = find(k);
    if (s && s->has_seniority && (!best || s->seniority < best->seniority)) best = s;
  }
  if (!best) {
    std::string joined;
    for (size_t i = 0; i < keys.size(); ++i) joined += (i ? ", " : "") + keys[i];
    raise_rules_error("no seniority metadata for functional-group keys: [" + joined + "]");
  }
  return *best;
}

const std::string& rules_text_at(const std::map<std::string, std::string>& map, const std::string& key) {
  const auto it = map.find(key);
  if (it == map.end()) raise_rules_error("no such key: " + key);
  return it->second;
}

// The returned pointer refers to the value inside the map, so the map must outlive it.
const std::string* rules_text_find(const std::map<std::string, std::string>& map, const std::string& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

NamerRules build_namer_rules() {
  NamerRules r;
  // The return type has to be spelled out: a deduced one would return a copy, and the addresses
  // taken with &sec(...) below would point at a dead temporary.
  const auto sec = [](const char* name) -> const Value& { return namer_rules_section(name); };
  r.parent_selection_criteria = read_string_list_section(sec("parent_selection_criteria"));
  r.parent_seniority_criteria_available = read_string_list_section(sec("parent_seniority_criteria_available"));
  const Value& numbering = sec("numbering_criteria");
  r.numbering_criteria_chain = numbering.at("chain").as_string_list();
  r.numbering_criteria_ring = numbering.at("ring").as_string_list();
  // This section may be missing from the document, so its presence is tested before it is read and
  // a built-in list stands in for it.
  if (namer_rules_document().find("indicated_hydrogen_retained_names")) {
    r.indicated_hydrogen_retained_names = read_string_set_section(sec("indicated_hydrogen_retained_names"));
  } else {
    r.indicated_hydrogen_retained_names = {"pyrrole",   "imidazole", "pyrazole", "1,2,3-triazole", "1,2,4-triazole",
                                           "tetrazole", "indole",    "isoindole", "indazole",      "benzimidazole",
                                           "carbazole", "purine",    "xanthene", "indene",         "fluorene"};
  }
  r.retained_ring_elements = read_string_set_section(sec("retained_ring_elements"));
  for (const oc_json::Member& m : sec("retained_substituent_stems").as_object()) {
    const std::vector<std::string> pair = m.value.as_string_list();
    // Guards the two index reads that follow; a longer row is rejected as well, not cut to its
    // first two entries.
    if (pair.size() != 2) raise_rules_error("retained_substituent_stems row is not a 2-tuple: " + m.key);
    r.retained_substituent_stems.emplace(m.key, std::make_pair(pair[0], pair[1]));
  }
  // Kept as untyped JSON and not copied: these point into the document itself.
  r.retained_monocycle_specs = &sec("retained_monocycle_specs");
  r.retained_fused_polycycle_specs = &sec("retained_fused_polycycle_specs");
  r.alkyl_oxy_prefixes = read_ordered_text_map_section(sec("alkyl_oxy_prefixes"));
  r.simple_sulfanyl_prefixes = read_string_set_section(sec("simple_sulfanyl_prefixes"));
  r.simple_selanyl_prefixes = read_string_set_section(sec("simple_selanyl_prefixes"));
  r.halogen_prefixes = read_ordered_text_map_section(sec("halogen_prefixes"));
  r.halogen_lambda_suffixes = read_ordered_text_map_section(sec("halogen_lambda_suffixes"));
  r.ring_descriptor_templates = read_ordered_text_map_section(sec("ring_descriptor_templates"));
  r.polycycle_prefixes = read_int_keyed_text_section(sec("polycycle_prefixes"));
  PrefixGroupTables& p = r.prefix_groups;
  p.direct_group_prefixes = read_ordered_text_map_section(sec("direct_group_prefixes"));
  p.prefix_groups_to_skip = read_string_set_section(sec("prefix_groups_to_skip"));
  p.ester_like_prefix_groups = read_string_set_section(sec("ester_like_prefix_groups"));
  p.peroxy_ester_groups = read_string_set_section(sec("peroxy_ester_groups"));
  p.amide_like_prefix_groups = read_string_set_section(sec("amide_like_prefix_groups"));
  p.amide_prefix_bases = read_ordered_text_map_section(sec("amide_prefix_bases"));
  p.carboxy_prefix_groups = read_string_set_section(sec("carboxy_prefix_groups"));
  p.cyano_prefix_groups = read_string_set_section(sec("cyano_prefix_groups"));
  p.acid_halide_prefixes = read_ordered_text_map_section(sec("acid_halide_prefixes"));
  p.peroxy_acid_prefix_groups = read_string_set_section(sec("peroxy_acid_prefix_groups"));
  p.sulfonyl_prefix_groups = read_string_set_section(sec("sulfonyl_prefix_groups"));
  p.direct_prefix_groups = read_ordered_text_map_section(sec("direct_prefix_groups"));
  ParentGroupTables& g = r.parent_groups;
  g.chain_external_carbonyl_groups = read_string_set_section(sec("chain_external_carbonyl_groups"));
  g.front_modifier_principal_groups = read_string_set_section(sec("front_modifier_principal_groups"));
  g.n_substituent_principal_groups = read_string_set_section(sec("n_substituent_principal_groups"));
  g.hydrazone_principal_groups = read_string_set_section(sec("hydrazone_principal_groups"));
  g.salt_metal_names = read_string_set_section(sec("salt_metal_names"));
  g.mononuclear_parent_hydrides = read_ordered_text_map_section(sec("mononuclear_parent_hydrides"));
  g.retained_homonuclear_chain_names = read_ordered_text_map_section(sec("retained_homonuclear_chain_names"));
  g.replacement_parent_oxoacid_specs = &sec("replacement_parent_oxoacid_specs");
  r.single_atom_cations = read_string_set_section(sec("single_atom_cations"));
  r.single_atom_anions = read_ordered_text_map_section(sec("single_atom_anions"));
  r.retained_ionic_n_parents = read_ordered_text_map_section(sec("retained_ionic_n_parents"));
  r.saturated_n_ring_ionic_parents = read_int_keyed_text_section(sec("saturated_n_ring_ionic_parents"));
  for (const oc_json::Member& m : sec("parent_charge_suffixes").as_object())
    r.parent_charge_suffixes.emplace(
        m.key, ParentChargeSuffix{m.value.at("suffix").as_string(), m.value.at("reason").as_string()});
  r.replacement_charge_prefixes = read_ordered_text_map_section(sec("replacement_charge_prefixes"));
  r.heteroatom_charge_prefixes = read_ordered_text_map_section(sec("heteroatom_charge_prefixes"));
  for (const Value& row : sec("anion_suffix_placements").as_array()) {
    AnionSuffixPlacement a;
    a.key = row.at("key").as_string();
    a.placement = row.at("placement").as_string();
    a.reason = row.at("reason").as_string();
    if (const Value* s = row.find("suffix_pattern")) a.suffix_pattern = s->as_string();
    // Without this member the placement keeps the default list, the single entry "*".
    if (const Value* s = row.find("atom_symbols")) a.atom_symbols = s->as_string_list();
    r.anion_suffix_placements.push_back(std::move(a));
  }
  r.replacement_prefix_order = read_text_int_section(sec("replacement_prefix_order"));
  r.unsaturation_order = read_text_int_section(sec("unsaturation_order"));
  r.acid_halide_suffix_keys = read_string_set_section(sec("acid_halide_suffix_keys"));
  r.substituent_sort_prefix_pattern = insert_prime_marks(sec("substituent_sort").at("prefix_pattern").as_string());
  r.ambiguous_connection_substituent_stems = read_string_set_section(sec("ambiguous_connection_substituent_stems"));
  r.connection_boundary_parent_stems = read_string_list_section(sec("connection_boundary_parent_stems"));
  r.functional_groups = read_functional_groups(sec("functional_groups"));
  r.postprocess_literal_replacements = read_replacement_section(sec("postprocess_literal_replacements"));
  r.postprocess_regex_replacements = read_replacement_section(sec("postprocess_regex_replacements"));
  r.postprocess_exact_replacements = read_replacement_section(sec("postprocess_exact_replacements"));
  r.postprocess_acyl_amido_terms = read_string_list_section(sec("postprocess_acyl_amido_terms"));
  r.postprocess_n_substituted_functional_suffixes =
      read_string_list_section(sec("postprocess_n_substituted_functional_suffixes"));
  return r;
}

const NamerRules& namer_rules() {
  // The object is never deleted, so the reference stays usable even while other static objects are
  // being destroyed at exit. Initialising a local static also makes concurrent first calls wait
  // for a single build.
  static const NamerRules* rules = new NamerRules(build_namer_rules());
  return *rules;
}

bool is_ketone_class(const std::string& key) { return key == "ketone" || key == "thione"; }

}  // namespace quorvane::naming::oc
