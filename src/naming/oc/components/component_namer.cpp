/*
 * Turns a set of atoms into a name, and a branch hanging from a parent into a substituent prefix.
 * A component first tries shortcut names; otherwise a parent is chosen, prefixes and branch names
 * are gathered, the numbering is picked with those texts in hand, and only then are locants put
 * into NameParts and the text assembled. Branches follow a similar path from their root atom and
 * recurse through the namers installed at the end. A memo keyed by local structure spares repeated
 * work on larger branches and on the acids behind amido prefixes. The isotope switch, the set of
 * cited labels and the mancude and refusal counters outlive single calls, so the code saves,
 * restores or compares them. A heavy atom that the finished parts do not cover raises OcUnported
 * instead of giving a shorter name.
 */
#include "naming/oc/components/component_namer.h"

#include <algorithm>

#include "naming/oc/ions/anion_spelling.h"
#include "naming/oc/ions/charge_spelling.h"
#include "naming/oc/components/component_helpers.h"
#include "naming/oc/retained/fused_parent_namer.h"
#include "naming/oc/components/group_exclusions.h"
#include "naming/oc/groups/group_prefixes.h"
#include "naming/oc/groups/heteroatom_chains.h"
#include "naming/oc/groups/heteroatom_prefixes.h"
#include "naming/oc/groups/spiro_prefixes.h"
#include "naming/oc/numbering/locant_omission.h"
#include "naming/oc/components/name_assembly.h"
#include "naming/oc/components/name_postprocess.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/base/naming_memo.h"
#include "naming/oc/groups/nitrogen_locants.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/numbering/parent_numbering.h"
#include "naming/oc/numbering/parent_selection.h"
#include "naming/oc/retained/retained_fused_matching.h"
#include "naming/oc/retained/retained_rings.h"
#include "naming/oc/numbering/ring_assembly.h"
#include "naming/oc/ring_systems/ring_candidates.h"
#include "naming/oc/ions/shortcut_namers.h"
#include "naming/oc/ions/small_molecules.h"
#include "naming/oc/base/vocabulary.h"
#include "platform/thread_stack.h"

namespace quorvane::naming::oc {
namespace {

// Two atoms without a bond give 0, so callers can compare the result with 1, 2 or 3 and need no
// null test of their own.
int bond_order(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

// Switches isotope citation on for one call and restores the previous value on
// every exit.
class IsotopeSwitch {
 public:
  // Passing false leaves the switch as it was and does not turn it off, so a nested component
  // without labels of its own does not end the citation begun by an outer one.
  explicit IsotopeSwitch(bool on) : previous_(isotope_citation_enabled()) {
    if (on) isotope_citation_enabled() = true;
  }
  ~IsotopeSwitch() { isotope_citation_enabled() = previous_; }
  // A copy would write the saved value back a second time, at the end of some other scope.
  IsotopeSwitch(const IsotopeSwitch&) = delete;
  IsotopeSwitch& operator=(const IsotopeSwitch&) = delete;

 private:
  bool previous_;
};

// One prefix of the parent that waits for its locant. Records are collected before the numbering
// exists, because the numbering is chosen with their texts in view; add_branch turns them into
// prefixes afterwards. When special is set, description carries the content and text stays empty.
struct BranchRecord {
  int atom = -1;
  std::string text;
  std::set<int> atoms;
  bool has_stereo = false;
  bool special = false;
  SpecialPrefix description;
};

// The record holds an atom index and not a locant, so this may run only once the LocantMap has
// been built from the chosen numbering.
void add_branch(NameParts& parts, const BranchRecord& r, const LocantMap& locants) {
  if (r.special) {
    add_special_prefix(parts, locants.locant_of(r.atom), r.atoms, r.description);
  } else {
    add_prefix(parts, r.text, locants.locant_of(r.atom), r.atoms, r.has_stereo);
  }
}

// For callers that take only a text: the stereo flag of the branch is dropped here, while
// subgraph_namer below passes it on.
BranchNamer branch_namer() {
  return [](const Molecule& m, int root, const std::set<int>& excluded, int attachment) {
    bool stereo = false;
    return name_subgraph(m, root, excluded, attachment, stereo);
  };
}

SubstituentNamer subgraph_namer() {
  return [](const Molecule& m, int root, const std::set<int>& excluded, int attachment, bool& stereo) {
    return name_subgraph(m, root, excluded, attachment, stereo);
  };
}

// The whole molecule less the atoms of the set.
std::set<int> outside(const Molecule& m, const std::set<int>& atoms) {
  std::set<int> out;
  for (const int a : m.atom_indices)
    if (!atoms.count(a)) out.insert(a);
  return out;
}

// A shortcut name has no parent numbering, so has_parts goes to false and
// component_with_locants_entry then returns no locants for it. A null record means that the caller
// wants the text alone.
void record_shortcut(NamedComponent* record, const std::string& name, const std::set<int>& atoms) {
  if (!record) return;
  record->name = name;
  record->atoms = atoms;
  record->has_parts = false;
}

}  // namespace

// The address of a local variable stands for the current stack position. At least 0x40000 bytes,
// which is 256 KiB, must remain beyond it; name_subgraph_once asks this at every level of its
// recursion.
bool enough_naming_stack() {
  int here = 0;
  return stack_bytes_left(&here) > 0x40000;
}

// Gives "cis-" or "trans-" style text when the related atoms agree, and an empty string otherwise,
// so callers can put it in front of a name without testing it first.
std::string ring_cis_trans_prefix(const Molecule& m, const std::vector<int>& atoms) {
  const std::set<int> in(atoms.begin(), atoms.end());
  std::string relation;
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    // A relation counts only when both of its atoms belong to the given list; a partner elsewhere
    // belongs to another part of the name.
    if (at.ring_relation.empty() || !in.count(at.ring_partner)) continue;
    // Two different relations in one parent cannot be told by a single word in front, so none is
    // given.
    if (!relation.empty() && relation != at.ring_relation) return "";
    relation = at.ring_relation;
  }
  return relation.empty() ? "" : relation + "-";
}

// Finds the hydrazone carbons that hang on the parent but belong to the suffix. The caller adds
// them to its blocked atoms and keeps them out of the branch roots, otherwise the same carbon
// would be cited by the suffix and again as a substituent.
std::set<int> extend_parent_for_ring_hydrazones(const Molecule& m, const std::vector<GroupMatch>& w,
                                                const std::string& s, const std::set<int>& parent) {
  std::set<int> out;
  if (s.empty()) return out;
  for (const GroupMatch& g : w) {
    if (g.kind != s || !parent.count(g.anchor_atom)) continue;
    // Both tests are needed: the kind must begin with "ring_aldehyde_" and also belong to the
    // hydrazone family, since either one alone lets in groups of the other sort.
    if (g.kind.rfind("ring_aldehyde_", 0) != 0 || !namer_rules().functional_groups.keys_in_family("hydrazone").count(g.kind))
      continue;
    const int c = hydrazone_carbon(m, g);
    if (c >= 0 && !parent.count(c)) out.insert(c);
  }
  return out;
}

// Collects what is joined to start without stepping onto barrier, which is the bridging oxygen
// when acid_stem calls it. Start itself is part of the result.
std::set<int> acyl_side_atoms(const Molecule& m, int start, int barrier) {
  std::set<int> out;
  std::vector<int> queue{start};
  for (size_t head = 0; head < queue.size(); ++head) {
    const int a = queue[head];
    // In a ring an atom can be queued from two sides before it is visited; the failed insert drops
    // the second visit.
    if (!out.insert(a).second) continue;
    for (const int n : m.neighbors(a))
      if (n != barrier && !out.count(n)) queue.push_back(n);
  }
  return out;
}

// Gets the acid's name by building the acid: the acyl side is copied with its atom indices, a
// hydroxy is bonded to the carbon where the bridge was, and the copy goes through name_component.
// Substituents and locants of that side therefore come out as in any other acid. "acetic acid"
// comes back as "acetic".
std::string acid_stem(const Molecule& m, int carbon, int oxygen, bool isotopes) {
  std::set<int> d = acyl_side_atoms(m, carbon, oxygen);
  Molecule acid;
  for (const int a : d) {
    const Molecule::Atom& at = m.atom(a);
    acid.add_atom(at.symbol, a, at.charge, at.cip_label, at.chirality, at.aromatic, at.explicit_h, at.total_h, 0);
  }
  // The new oxygen gets an index 100 above the highest one in the molecule, so it cannot fall on a
  // copied atom.
  const int g = *std::max_element(m.atom_indices.begin(), m.atom_indices.end()) + 100;
  acid.add_atom("O", g, 0, "", "", false, 0, 1, 0);
  acid.add_bond(carbon, g, 1, -1, "", false);
  // Kept without the new oxygen, because the loop below asks the source molecule for neighbours
  // and that molecule has no such atom. The oxygen's one bond is already in place.
  const std::set<int> side = d;
  d.insert(g);
  for (const int a : side)
    for (const int f : m.neighbors(a))
      if (side.count(f) && a < f) {
        const Molecule::Bond* b = m.bond_between(a, f);
        acid.add_bond(a, f, b->order, -1, b->stereo, b->in_small_ring);
      }
  std::string name = name_component(acid, d, nullptr, isotopes);
  // Each round removes five characters, the space and "acid", until no such piece is left anywhere
  // in the name.
  for (size_t at = name.find(" acid"); at != std::string::npos; at = name.find(" acid")) name.erase(at, 5);
  return name;
}

// Names the component from the first anhydride group whose bridge is an oxygen between two
// carbons. When no group fits, out is left alone and the caller goes on to the general route.
bool name_anhydride(const Molecule& m, const std::vector<GroupMatch>& groups, bool isotopes, std::string& out) {
  for (const GroupMatch& g : groups) {
    if (g.kind != "anhydride") continue;
    int bridge = -1;
    // Two neighbours tell the bridging oxygen from the carbonyl oxygens, which have one.
    for (const int a : g.atoms)
      if (m.atom(a).symbol == "O" && m.degree(a) == 2) {
        bridge = a;
        break;
      }
    if (bridge < 0) continue;
    std::vector<int> carbons;
    for (const int n : m.neighbors(bridge))
      if (m.atom(n).symbol == "C") carbons.push_back(n);
    // Both sides must start at a carbon, since acid_stem bonds the new hydroxy there.
    if (carbons.size() != 2) continue;
    const std::string a = acid_stem(m, carbons[0], bridge, isotopes), b = acid_stem(m, carbons[1], bridge, isotopes);
    // Equal stems are said once: "acetic" twice gives "acetic anhydride". Different stems are put
    // in text order by min and max, so the result does not depend on the order in which the oxygen
    // lists its neighbours.
    out = a == b ? a + " anhydride" : std::min(a, b) + " " + std::max(a, b) + " anhydride";
    return true;
  }
  return false;
}

// Tries the naming routes in a fixed order: ring assembly, retained ring, retained fused parent
// with its groups, systematic fusion. An empty result means that none of them fits; numberings is
// then empty and explicit_numbering false, and the caller goes on without a ready name. With
// explicit_numbering set, the numbering must be taken from numberings, because the name is valid
// only with those locants.
std::string name_parent_of_choice(const Molecule& m, const ParentSelection& u, std::vector<LocantList>& numberings,
                                  bool& explicit_numbering, RetainedFusedTemplateSummary& summary, bool& with_template,
                                  const ParentNameHint* hint) {
  numberings.clear();
  explicit_numbering = false;
  summary = RetainedFusedTemplateSummary{};
  with_template = false;
  if (u.ring_assembly) {
    numberings = u.ring_assembly_numberings;
    explicit_numbering = true;
    return u.ring_assembly_name;
  }
  // The first path stands for the whole selection; at() throws if the selection holds no path.
  const std::vector<int>& first = u.paths.at(0);
  RetainedRingMatch match;
  // A ring named by a hydro name (1,2,3,4-tetrahydronaphthalene) has no ketone of
  // its own: the mancude parent cites the ketone's hydrogen as added hydrogen.
  const bool retained = match_retained_ring_checked(m, first, u.ring, u.bicycle, u.polycycle, match);
  // Needs the hint, so it applies to components alone: branches pass a null hint and keep the
  // hydro name at this point.
  const bool hydro_named_ketone =
      retained && hint && is_ketone_class(hint->suffix_key) && match.name.find("hydro") != std::string::npos;
  if (retained && !hydro_named_ketone) {
    numberings = match.numberings;
    explicit_numbering = match.numbered;
    if (!match.numbered && (u.bicycle || u.spiro || u.polycycle)) {
      // A polycyclic name without a numbering of its own (pyrene, anthracene): the
      // retained template of that name lays its locants on.
      const std::set<int> ring(first.begin(), first.end());
      // The strict match comes first, and the relaxed one is asked only when it gave no numbering,
      // so a loose fit never competes with an exact one.
      for (const bool relaxed : {false, true}) {
        // The same ring atoms may fit templates of other names, whose locants would be wrong for
        // this one; hence the comparison of names.
        for (const RetainedFusedCandidate& c : match_retained_fused_templates(m, ring, true, relaxed))
          if (c.tmpl->name == match.name) numberings.push_back(c.atom_locants);
        if (!numberings.empty()) break;
      }
      explicit_numbering = !numberings.empty();
    }
    FusedParentResult fused;
    // A last source of locants for a retained name. The systematic namer must arrive at the very
    // same name, otherwise its numbering belongs to a different parent.
    if (!explicit_numbering && !oc_feature_disabled("fused_parent") && name_systematic_fused_parent(m, first, fused) &&
        fused.name == match.name && !fused.numberings.empty()) {
      numberings = fused.numberings;
      explicit_numbering = true;
    }
    // A polycyclic name whose numbering nothing lays on the drawn ring is not
    // that ring's name: the fusion and von Baeyer routes below name it instead.
    if (explicit_numbering || !(u.bicycle || u.spiro || u.polycycle)) {
      with_template = lookup_retained_fused_template(match.name, summary);
      return match.name;
    }
    numberings.clear();
  }
  // Only components have a hint. name_subgraph_once makes its own call of this match later, once
  // the texts of its branches are known.
  if (hint) {
    RetainedFusedMatch fused;
    if (match_retained_fused_parent(m, first, hint->atoms, hint->groups, hint->suffix_key, !hint->suffix_key.empty(),
                                    hint->texts, fused, -1)) {
      summary = fused.summary;
      with_template = true;
      numberings = fused.numberings;
      explicit_numbering = true;
      return fused.name;
    }
  }
  // Last route, reached when no retained name could be used. The template summary is looked up
  // only if the result asks for it.
  if (!oc_feature_disabled("fused_parent")) {
    FusedParentResult fused;
    if (name_systematic_fused_parent(m, first, fused)) {
      numberings = fused.numberings;
      explicit_numbering = true;
      if (fused.look_up_template) with_template = lookup_retained_fused_template(fused.name, summary);
      return fused.name;
    }
  }
  return "";
}

// Swaps the acid ending for the amido one; the table runs from the longest ending to the shortest
// and the first hit wins. "cyclohexanecarboxylic acid" gives "cyclohexanecarboxamido", "butanoic
// acid" gives "butanamido" and "acetic acid" gives "acetamido". If "ic acid" were tried first, the
// second would become "butanoamido". A name without these endings returns false and leaves out
// unchanged.
bool acid_to_amido_prefix(const std::string& acid, std::string& out) {
  static const std::pair<const char*, const char*> table[] = {
      {"carboxylic acid", "carboxamido"}, {"oic acid", "amido"}, {"ic acid", "amido"}};
  for (const auto& [ending, replacement] : table) {
    const std::string e = ending;
    if (acid.size() >= e.size() && acid.compare(acid.size() - e.size(), e.size(), e) == 0) {
      out = acid.substr(0, acid.size() - e.size()) + replacement;
      return true;
    }
  }
  return false;
}

// Each different prefix is written once with one N for each time it occurs. Two methyl groups give
// "N,N-dimethyl"; an ethyl and a methyl give "N-ethyl-N-methyl", in text order because the map is
// sorted.
std::string n_substituent_prefixes(const std::vector<std::string>& prefixes) {
  std::map<std::string, int> counts;
  // Outer parentheses are taken off before counting, so that the bare and the wrapped form of one
  // prefix are counted together and parentheses are put on once, below.
  for (const std::string& p : prefixes) ++counts[strip_outer_parentheses(p)];
  std::string out;
  for (const auto& [p, n] : counts) {
    if (!out.empty()) out += "-";
    for (int i = 0; i < n; ++i) out += i ? ",N" : "N";
    out += "-";
    const bool complex = is_complex_prefix(p);
    if (n > 1) out += complex ? complex_multiplier(n) : simple_multiplier(n);
    out += complex ? "(" + p + ")" : p;
  }
  return out;
}

namespace {

// This is 16,777,216. The hydroxy added to acyl carbon 7 gets index 16,777,223.
constexpr int kAcidHydroxyIndexBase = 1 << 24;

// Everything of the acyl side the acid copy takes from the molecule, in a fixed
// order: equal keys build equal acids, whichever molecule they are built from.
std::string acid_memo_key(const Molecule& m, const std::set<int>& side, int acyl_carbon) {
  // The withheld flag is part of the key because the same acid may get another name while mancude
  // parents are withheld.
  std::string key = "acid|" + std::to_string(acyl_carbon) + (mancude_parents_withheld() ? "|w" : "|m");
  for (const int a : side) {
    const Molecule::Atom& at = m.atom(a);
    key += "|" + std::to_string(a) + at.symbol + "," + std::to_string(at.charge) + "," + at.cip_label + "," +
           at.chirality + "," + (at.aromatic ? "a" : "") + "," + std::to_string(at.explicit_h) + "," +
           std::to_string(at.total_h);
    for (const int f : m.neighbors(a)) {
      // Every bond is written once, from its end with the lower index. Bonds that leave the acyl
      // side are left out, as the acid copy does not have them either.
      if (!side.count(f) || f < a) continue;
      const Molecule::Bond* b = m.bond_between(a, f);
      key += ";" + std::to_string(f) + "=" + std::to_string(b->order) + b->stereo + (b->in_small_ring ? "r" : "");
    }
  }
  return key;
}

}  // namespace

// Reads a branch that starts at a nitrogen as an acylamino prefix: the acyl side is copied,
// completed to its acid, named, and the acid ending is turned into "amido"; the nitrogen's other
// substituents go in front with N locants. False means that this reading does not fit, and
// name_subgraph_once then tries the nitrogen-centred one.
bool name_heteroatom_branch(const Molecule& m, int root, const std::set<int>& excluded, int attachment,
                            std::string& out) {
  const Molecule::Atom& n = m.atom(root);
  // Charged, aromatic and doubly bonded nitrogens are not amide nitrogens, and a branch without an
  // attachment atom has no parent to be a prefix of.
  if (n.symbol != "N" || n.charge != 0 || n.aromatic || attachment < 0 || bond_order(m, root, attachment) != 1)
    return false;
  std::vector<int> others;
  for (const int x : m.neighbors(root))
    if (!excluded.count(x) && x != attachment) others.push_back(x);
  if (others.empty()) return false;
  std::vector<int> acyl, subs;
  for (const int x : others) (is_acyl_carbon(m, root, x) ? acyl : subs).push_back(x);
  // Exactly one acyl group can supply the acid. With none there is no amide, and with two, as in
  // an imide, neither of them is the parent by right.
  if (acyl.size() != 1) return false;
  const int r = acyl[0];
  // The acyl side, depth first, never entering the excluded atoms or the nitrogen.
  std::set<int> e;
  std::vector<int> stack{r};
  while (!stack.empty()) {
    const int a = stack.back();
    stack.pop_back();
    if (!e.insert(a).second) continue;
    for (const int x : m.neighbors(a))
      if (!excluded.count(x) && x != root && !e.count(x)) stack.push_back(x);
  }
  // The part of the acyl side that can be reached without crossing an oxygen with two or more
  // neighbours. An acid group beyond an ester or ether oxygen is thus not counted in the test
  // below.
  std::set<int> core;
  std::vector<int> walk{r};
  while (!walk.empty()) {
    const int a = walk.back();
    walk.pop_back();
    if (!core.insert(a).second) continue;
    for (const int x : m.neighbors(a))
      if (e.count(x) && !core.count(x) && !(m.atom(x).symbol == "O" && m.degree(x) >= 2)) walk.push_back(x);
  }
  // Another carboxyl carbon in the core would compete for the ending of the acid name, and
  // swapping that ending would no longer be sure to describe the carbon bonded to this nitrogen.
  for (const int a : core)
    if (a != r && is_carboxyl_carbon(m, a)) return false;
  Molecule acid;
  for (const int a : e) {
    const Molecule::Atom& at = m.atom(a);
    acid.add_atom(at.symbol, a, at.charge, at.cip_label, at.chirality, at.aromatic, at.explicit_h, at.total_h, 0);
  }
  for (const int a : e)
    for (const int f : m.neighbors(a))
      if (e.count(f) && a < f) {
        const Molecule::Bond* b = m.bond_between(a, f);
        acid.add_bond(a, f, b->order, -1, b->stereo, b->in_small_ring);
      }
  // The hydroxy of the acid takes an index from its carbon, past every atom of a
  // structure, so the same acyl side gives the same acid however deep it is met.
  const int last = *std::max_element(m.atom_indices.begin(), m.atom_indices.end());
  // The fallback serves a carbon whose own index is already that high, or an index already taken
  // within the acyl side. One past the highest index is free in this molecule.
  const int oh = r < kAcidHydroxyIndexBase && !e.count(kAcidHydroxyIndexBase + r) ? kAcidHydroxyIndexBase + r : last + 1;
  acid.add_atom("O", oh, 0, "", "", false, 0, 1, 0);
  acid.add_bond(r, oh, 1, -1, "", false);
  std::set<int> d = e;
  d.insert(oh);
  // Nested acylamino branches build the same acid from every level they are
  // reached from; the acid is named once.
  const std::string key = acid_memo_key(m, e, r) + "|oh" + std::to_string(oh);
  MemoOutcome outcome;
  if (const MemoOutcome* seen = find_memo_outcome(key)) {
    // A hit must raise the count just as the first naming did. name_component_directly compares
    // this count before and after to decide whether a second attempt makes sense.
    count_mancude_parents_given(seen->mancude_parents);
    outcome = *seen;
  } else {
    charge_naming_work(int64_t(e.size()));
    const long given = mancude_parents_given();
    const long refusals = placement_refusals();
    // An acid that cannot be named only rules out the amido reading, so the exception ends here.
    // The failure is kept as an outcome too, which spares later calls the same attempt.
    try {
      outcome.text = name_component(acid, d, nullptr, false);
      outcome.named = true;
    } catch (const std::exception&) {
      outcome.named = false;
    }
    outcome.mancude_parents = mancude_parents_given() - given;
    // A refusal during the naming reflects where the call stood, such as how little stack was
    // left, and not the acid itself. Stored, it would spoil the same acid met at a shallower
    // level.
    if (placement_refusals() == refusals) store_memo_outcome(key, outcome);
  }
  if (!outcome.named) return false;
  const std::string& name = outcome.text;
  std::string amido;
  if (!acid_to_amido_prefix(name, amido)) return false;
  std::string text = amido;
  if (!subs.empty()) {
    // The walk into a substituent must stop at the nitrogen and at the acyl side, whose atoms are
    // already cited by the amido part.
    std::set<int> blocked = excluded;
    blocked.insert(root);
    blocked.insert(e.begin(), e.end());
    std::vector<std::string> names;
    for (const int s : subs) {
      bool stereo = false;
      const std::string sub = name_subgraph(m, s, blocked, root, stereo);
      // One substituent without a name gives up the whole reading, because the prefix would
      // otherwise describe fewer atoms than the branch has.
      if (sub.empty()) return false;
      names.push_back(sub);
    }
    const std::string joined = n_substituent_prefixes(names);
    // A hyphen is needed only in front of a locant: "N-methyl" and "acetamido" join to
    // "N-methylacetamido", while "2-chloroacetamido" gives "N-methyl-2-chloroacetamido".
    text = (!amido.empty() && amido[0] >= '0' && amido[0] <= '9') ? joined + "-" + amido : joined + amido;
  }
  out = is_complex_prefix(text) ? "(" + text + ")" : text;
  return true;
}

// Looks for a single characteristic group that holds the root and accounts for the branch, and
// takes the group's own prefix. Groups are perceived on the whole molecule, so each has to be
// checked against the branch. A group that does not fit is passed over, and false is returned when
// none fits.
bool name_amide_like_branch(const Molecule& m, int root, const std::set<int>& branch, std::string& out) {
  const NamerRules& rules = namer_rules();
  for (const GroupMatch& g : perceive_characteristic_groups(m)) {
    if (!g.atoms.count(root)) continue;
    // A group that shares atoms with the part already named would cite those atoms twice.
    if (!std::all_of(g.atoms.begin(), g.atoms.end(), [&](int a) { return branch.count(a) > 0; })) continue;
    // The branch atoms on a group atom; a prefix that leaves any of them out would
    // name less than the branch.
    const auto branches_on = [&](int a) {
      std::vector<int> found;
      for (const int x : m.neighbors(a))
        if (branch.count(x) && !g.atoms.count(x) && x != root && m.atom(x).symbol != "H") found.push_back(x);
      return found;
    };
    // Groups outside the amide-like set cannot carry substituents in their prefix, so every atom
    // of the group must be free of further branch atoms.
    if (!rules.prefix_groups.amide_like_prefix_groups.count(g.kind)) {
      if (std::any_of(g.atoms.begin(), g.atoms.end(), [&](int a) { return !branches_on(a).empty(); })) continue;
      std::string prefix;
      if (rules.functional_groups.direct_prefix(g.kind, prefix) && !prefix.empty()) {
        out = prefix;
        return true;
      }
      continue;
    }
    // The prefix base names the group attached through its carbon or sulfur; a
    // branch rooted at the group's nitrogen is an acylamino branch, whose acyl side
    // the base would leave out.
    if (m.atom(root).symbol == "N") continue;
    // Stays at -1 when the group has no nitrogen, and the group is then passed over below.
    int n = -1;
    first_nitrogen_atom(m, g, n);
    const std::string* base = rules.functional_groups.prefix_of(g.kind);
    if (n < 0 || !base || base->empty()) continue;
    // Substituents can be cited on the nitrogen only; a branch atom on any other atom of the group
    // would go unsaid.
    if (std::any_of(g.atoms.begin(), g.atoms.end(), [&](int a) { return a != n && !branches_on(a).empty(); })) continue;
    std::vector<int> subs;
    for (const int x : m.neighbors(n))
      if (branch.count(x) && !g.atoms.count(x) && m.atom(x).symbol != "H") subs.push_back(x);
    if (subs.empty()) {
      out = *base;
      return true;
    }
    // Leaves just the substituent's own atoms open: everything outside the branch, the whole group
    // and its nitrogen are closed to the recursive call.
    std::set<int> blocked = outside(m, branch);
    blocked.insert(g.atoms.begin(), g.atoms.end());
    blocked.insert(n);
    std::vector<std::string> kept;
    for (const int s : subs) {
      bool stereo = false;
      const std::string name = strip_outer_parentheses(name_subgraph(m, s, blocked, n, stereo));
      if (!name.empty()) kept.push_back(name);
    }
    // The parentheses keep the substituents tied to the group; without them they would read as
    // prefixes of the outer parent.
    out = kept.empty() ? *base : "(" + join_multiplied_prefixes(kept) + *base + ")";
    return true;
  }
  return false;
}

// Decides whether a branch name may stand bare in front of a parent or needs parentheses, which
// show where its own locants and substituents end.
std::string substituent_prefix_form(const std::string& prefix, const NameParts& parts) {
  std::string p = prefix;
  if (parts.has_principal_group && (parts.principal_group.key == "nitrile" || parts.principal_group.key == "ring_nitrile"))
    p = replace_all_literal(p, "nitrilo", "cyano");
  if (p == "phenyl" && parts.substituent_prefixes.empty()) return p;
  if (parts.has_override_text && p == parts.override_text) return p;
  const auto ends_with = [&](const std::string& e) {
    return p.size() >= e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0;
  };
  // Bare is allowed for a plain name attached through locant 1. "ethyl" attached at 1 stays as it
  // is, whereas "propan-2-yl" attached at 2 becomes "(propan-2-yl)". Names that begin with
  // bicyclo, tricyclo or spiro are wrapped even when the other conditions hold.
  if ((ends_with("yl") || ends_with("ylidene") || ends_with("ylidyne")) && parts.substituent_prefixes.empty() &&
      parts.multiple_bonds.empty() && parts.attachment_locant == "1" && p.rfind("bicyclo", 0) != 0 &&
      p.rfind("spiro", 0) != 0 && p.rfind("tricyclo", 0) != 0)
    return p;
  return "(" + p + ")";
}

// Walks the bonds of every numbered atom, so a double bond within the parent is met from both
// ends. Both times the lower locant is taken: the bond between 2 and 3 is cited at 2, and the
// second meeting finds it there.
void apply_double_bond_descriptors(const Molecule& m, NameParts& parts, const std::vector<int>& atoms,
                                   const LocantMap& locants, int attachment) {
  const std::set<int> s(atoms.begin(), atoms.end());
  const std::set<int> cyclic = m.cyclic_atoms();
  for (const int c : atoms)
    for (const int g : m.neighbors(c)) {
      const Molecule::Bond* b = m.bond_between(c, g);
      if (!b || b->stereo.empty() || b->in_small_ring) continue;
      // The bond to a carbon or to a ring atom of the outer parent is not cited by the branch. It
      // is cited here only if the attachment is an acyclic heteroatom. Components pass -1, which
      // equals no neighbour.
      if (g == attachment && (cyclic.count(g) || m.atom(g).symbol == "C")) continue;
      std::string l = locants.locant_of(c);
      // For a double bond that leaves the parent, only the inner atom has a locant in this
      // numbering, so that one stays.
      if (s.count(g)) {
        const std::string lg = locants.locant_of(g);
        if (locant_text_less(lg, l)) l = lg;
      }
      const bool cited = std::any_of(parts.stereo_descriptors.begin(), parts.stereo_descriptors.end(), [&](const auto& d) {
        return d.first == l && (d.second == "E" || d.second == "Z");
      });
      if (!cited) parts.stereo_descriptors.emplace_back(l, b->stereo);
    }
}

// The parent of a branch has to contain the root. A root in a ring admits only ring systems
// through it, any other root only chains through it, so rings and chains never compete here. False
// leaves the branch without a name.
bool select_substituent_parent(const Molecule& m, int root, const std::set<int>& chain_atoms,
                               const std::set<int>& excluded2, ParentSelection& u) {
  // Rings are sought with the excluded atoms removed; a ring that closes only through an excluded
  // atom does not make the root cyclic.
  const std::set<int> cyc = m.cyclic_atoms(excluded2);
  if (!cyc.count(root)) {
    const std::vector<std::vector<int>> chains = chain_candidates_through(m, root, chain_atoms, cyc, excluded2);
    if (!chains.empty() && select_ring_parent(m, chains, {}, {root}, u)) {
      u.fixed_numberings = false;
      return true;
    }
    return false;
  }
  std::vector<RingParentCandidate> rings;
  for (const RingParentCandidate& r : ring_parent_candidates(m, excluded2))
    if (r.atoms.count(root)) rings.push_back(r);
  if (!rings.empty() && select_ring_parent(m, {}, rings, {root}, u)) {
    // Bicyclic, spiro and polycyclic systems bring a numbering fixed by their skeleton. A single
    // ring may be numbered from any of its atoms, so its numbering is left open.
    u.fixed_numberings = u.bicycle || u.spiro || u.polycycle;
    return true;
  }
  return false;
}

namespace {

// Replaces the selection by the assembly: its atom order becomes the single path, and the flags of
// the other ring systems are cleared so that later steps do not treat it as one of them. The ring
// flag keeps its value. name_parent_of_choice tests ring_assembly before anything else.
void take_ring_assembly(ParentSelection& u, RingAssemblyName assembly) {
  u.ring_assembly = true;
  u.ring_assembly_name = std::move(assembly.name);
  u.ring_assembly_numberings = std::move(assembly.numberings);
  u.paths = {std::move(assembly.atom_order)};
  u.bicycle = u.spiro = u.polycycle = u.fixed_numberings = false;
}

}  // namespace

namespace {

std::string name_labelled_component(const Molecule& m, const std::set<int>& atoms, NamedComponent* record,
                                    bool isotopes);
std::string name_component_once(const Molecule& m, const std::set<int>& atoms, NamedComponent* record,
                                bool isotopes);

}  // namespace

// Names a component and allows one second attempt. The memo scope spans both; entries of the first
// attempt are not taken for the second where their keys carry the withheld flag.
std::string name_component_directly(const Molecule& m, const std::set<int>& atoms, NamedComponent* record,
                                    bool isotopes) {
  const NamingMemoScope memo;
  // A partly saturated system named by its mancude fusion parent whose
  // saturation cannot be cited is named again without one (von Baeyer).
  const long given = mancude_parents_given();
  try {
    return name_component_once(m, atoms, record, isotopes);
  } catch (const OcUnported&) {
    // If the first attempt handed out no mancude parent, withholding them would change nothing and
    // the second attempt would fail in the same way, so the error goes on to the caller.
    if (mancude_parents_given() == given) throw;
  }
  // In force until this function returns, so the branches and acids named during the second
  // attempt are held to the same restriction.
  ScopedNoMancudeParents without;
  return name_component_once(m, atoms, record, isotopes);
}

namespace {

// Adds the isotope check around name_labelled_component; without labels, or when isotopes are not
// asked for, it passes straight through.
std::string name_component_once(const Molecule& m, const std::set<int>& atoms, NamedComponent* record,
                                bool isotopes) {
  if (!isotopes || !has_isotope_labels(m, atoms)) return name_labelled_component(m, atoms, record, isotopes);
  // Labels on atoms that no parent numbering covers (a suffix or prefix group's
  // own atoms) would vanish from the name: refuse rather than name another
  // isotopologue.
  std::set<int> outer;
  // After the swap the shared set is empty and the caller's entries are held here, so the test
  // below sees only labels cited by this component.
  outer.swap(isotope_cited_atoms());
  struct Restore {
    std::set<int>& outer;
    // Runs on return and on throw alike, so a component named within another one never disturbs
    // the outer one's set.
    ~Restore() { outer.swap(isotope_cited_atoms()); }
  } restore{outer};
  // The check has to follow the naming, since atoms enter the shared set while the name is being
  // built.
  const std::string name = name_labelled_component(m, atoms, record, isotopes);
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    if ((at.isotope != 0 || !at.h_isotopes.empty()) && !isotope_cited_atoms().count(a))
      throw OcUnported("isotope label on atom " + std::to_string(a) + " that the name does not cite");
  }
  return name;
}

// Carries one component from atoms to text. What does not depend on numbering comes first: groups,
// parent, suffix and branch names. Then the numbering is chosen, and the rest writes located
// parts, checks that every heavy atom is covered and assembles the text. Several steps use what
// earlier ones added to parts, so their order matters.
std::string name_labelled_component(const Molecule& m, const std::set<int>& atoms, NamedComponent* record,
                                    bool isotopes) {
  const bool labelled = isotopes && has_isotope_labels(m, atoms);
  IsotopeSwitch isotope_switch(labelled);
  std::string name;
  // Fixed names come before any parent search, as such species may have no chain or ring to serve
  // as parent. The routes that could meet a label refuse it, because their texts have no place for
  // one.
  if (name_simple_inorganic_species(m, atoms, name)) {
    if (labelled) throw OcUnported("isotope label on a single-atom component (isotope nomenclature not wired to this path)");
    record_shortcut(record, name, atoms);
    return name;
  }
  // A small molecule with a name of its own (never isotope-labelled).
  if (name_fixed_small_molecule(m, atoms, name)) {
    record_shortcut(record, name, atoms);
    return name;
  }
  if (name_by_shortcuts(m, atoms, subgraph_namer(), name)) {
    if (labelled)
      throw OcUnported("isotope label on a replacement-parent shortcut (isotope nomenclature not wired to this path)");
    record_shortcut(record, name, atoms);
    return name;
  }
  std::vector<GroupMatch> groups = component_group_candidates(m, atoms);
  const std::string principal = principal_group_key(groups);
  // When name_anhydride finds no usable bridge, the component goes on to the general route with
  // the same groups.
  if (principal == "anhydride" && name_anhydride(m, groups, isotopes, name)) {
    if (labelled)
      throw OcUnported("isotope label on the anhydride component shortcut (isotope nomenclature not wired to this path)");
    record_shortcut(record, name, atoms);
    return name;
  }
  // Two sets with different uses: excluded also takes in atoms of groups and steers the search for
  // a parent, while outside_atoms stays the plain complement of the component. Prefix naming
  // starts from the second, since it must still reach the group atoms.
  std::set<int> excluded = outside(m, atoms);
  const std::set<int> outside_atoms = excluded;
  const std::set<int> cyclic = m.cyclic_atoms();
  const bool exclusions = !oc_feature_disabled("component_group_exclusions");
  if (exclusions) reanchor_chain_external_carbonyls(m, groups, principal, excluded, cyclic);
  std::vector<GroupMatch> rest;
  std::vector<int> principal_anchors;
  split_groups_by_key(groups, principal, principal_anchors, rest);
  if (exclusions) add_group_connection_exclusions(m, groups, excluded, cyclic);
  // The carbon of a cyanato-type group is the group's own, never a parent atom.
  const std::set<std::string> direct = namer_rules().functional_groups.keys_in_family("direct_prefix");
  for (const GroupMatch& g : groups)
    if (direct.count(g.kind)) excluded.insert(g.atoms.begin(), g.atoms.end());

  // Chains and rings are offered together, and the anchors of the principal group help to decide
  // between them.
  const std::vector<std::vector<int>> chains = chain_parent_paths(m, excluded);
  const std::vector<RingParentCandidate>& rings = ring_parent_candidates(m, excluded);
  ParentSelection u;
  if (!select_ring_parent(m, chains, rings, principal_anchors, u))
    throw OcUnported("no supported parent skeleton for this component");
  if (!oc_feature_disabled("ring_assembly")) {
    RingAssemblyName assembly;
    if (name_ring_assembly(m, rings, u, assembly)) take_ring_assembly(u, std::move(assembly));
  }
  // Applies to chain parents alone, as a parent with any of the ring flags stays as selected.
  if (!u.ring && !u.bicycle && !u.spiro && !u.polycycle) {
    // Another chain that holds at least as many principal groups may stand in.
    const std::set<int> current = first_candidate_set(u);
    // The sets describe the principal groups: f holds their anchors and e their atoms other than
    // carbon; c holds those of e with at most one heavy neighbour, d the anchors that go with c,
    // and b the members of d on the current chain.
    std::set<int> f, e, c, d, b;
    int inside = 0;
    for (const GroupMatch& g : groups) {
      if (g.kind != principal) continue;
      f.insert(g.anchor_atom);
      inside += current.count(g.anchor_atom) > 0;
      for (const int a : g.atoms)
        if (m.atom(a).symbol != "C") {
          e.insert(a);
          if (heavy_degree(m, a) <= 1) {
            c.insert(a);
            d.insert(g.anchor_atom);
            if (current.count(g.anchor_atom)) b.insert(g.anchor_atom);
          }
        }
    }
    // Three searches run from the widest pair of sets to the narrowest, and the first acceptable
    // parent ends them. If none is accepted, the earlier selection stays.
    for (const auto& [first, second] : {std::pair{&f, &e}, {&d, &c}, {&b, &c}}) {
      ParentSelection y;
      if (!search_parent_candidate(m, atoms, *first, *second, y)) continue;
      const std::set<int> ya = first_candidate_set(y);
      std::vector<GroupMatch> kept;
      int k = 0;
      for (const GroupMatch& g : groups) {
        // A group with a heteroatom inside the new parent is part of the skeleton now, and must
        // not appear as a suffix or prefix as well.
        const bool absorbed = std::any_of(g.atoms.begin(), g.atoms.end(),
                                          [&](int a) { return m.atom(a).symbol != "C" && ya.count(a); });
        if (absorbed) continue;
        kept.push_back(g);
        if (g.kind == principal && ya.count(g.anchor_atom)) ++k;
      }
      // The replacement may not hold fewer principal groups than the current chain. With two on
      // the chain, a candidate that keeps one is refused and the next search is tried.
      if (k >= inside) {
        u = y;
        groups = kept;
        break;
      }
    }
  }
  const std::set<int> parent_set = first_candidate_set(u);
  std::vector<GroupMatch> w, v;
  std::string s;
  std::vector<int> suffix_attachments;
  {
    std::vector<GroupMatch> cited;
    // The results go into a separate list, so every call sees the same unchanged groups whatever
    // its place in the loop.
    for (const GroupMatch& g : groups) cited.push_back(hydrazine_on_parent(m, g, parent_set, groups));
    groups = std::move(cited);
  }
  // From here on w holds the groups on the parent, s the key of the suffix and v the groups left
  // for prefixes. An empty s means a name without a suffix.
  split_groups_on_parent(groups, parent_set, w, s, suffix_attachments, v);
  const std::set<int> o_atoms(suffix_attachments.begin(), suffix_attachments.end());
  const std::set<int> extra = extend_parent_for_ring_hydrazones(m, w, s, parent_set);

  // The extra carbons are blocked together with the parent, as the hydrazone suffix already speaks
  // for them.
  std::set<int> blocked = outside_atoms;
  blocked.insert(parent_set.begin(), parent_set.end());
  blocked.insert(extra.begin(), extra.end());
  std::map<int, std::vector<PrefixEntry>> collected;
  std::set<int> consumed;
  // The atoms that these prefixes account for land in consumed, and the branch loop below skips
  // them as roots.
  if (!oc_feature_disabled("prefix_collection"))
    collect_group_prefixes(m, v, u.paths.front(), blocked, branch_namer(), collected, consumed);
  // Texts by atom, without locants. They are needed before the numbering, since the substituents'
  // names take part in choosing among numberings.
  std::map<int, std::vector<std::string>> texts;
  for (const auto& [atom, list] : collected)
    for (const PrefixEntry& p : list) texts[atom].push_back(p.text);

  // The atoms of the suffix groups are cited by the suffix, never again as branches.
  std::set<int> suffix_group_atoms;
  for (const GroupMatch& g : w)
    if (g.kind == s) suffix_group_atoms.insert(g.atoms.begin(), g.atoms.end());
  std::vector<BranchRecord> branches;
  if (!oc_feature_disabled("branch_substituents")) {
    for (const int a : u.paths.front()) {
      std::vector<int> roots;
      for (const int n : m.neighbors(a))
        if (!parent_set.count(n) && !extra.count(n) && !consumed.count(n) && !suffix_group_atoms.count(n))
          roots.push_back(n);
      PrefixEntry special;
      std::set<int> claimed = consumed;
      if (name_special_branch(m, a, roots, parent_set, excluded, claimed, special)) {
        BranchRecord r;
        r.atom = a;
        r.atoms = special.atoms;
        r.special = true;
        r.description = SpecialPrefix{special.special_texts, special.special_list, special.special_pairs, special.special_stereo};
        branches.push_back(std::move(r));
        // An empty text marks the atom as substituted for the numbering, although the wording of
        // the special prefix lies in its description.
        texts[a].push_back("");
      }
      for (const int r : roots) {
        bool stereo = false;
        const std::string sub = name_subgraph(m, r, parent_set, a, stereo);
        // A branch without a name is not recorded, so its atoms stay uncovered and the check near
        // the end refuses the component.
        if (sub.empty()) continue;
        // The atoms are collected with the same start and the same barrier as the naming call, so
        // the record covers just what that call was given.
        branches.push_back(BranchRecord{a, sub, collect_reachable_atoms(m, r, parent_set), stereo, false, {}});
        texts[a].push_back(sub);
      }
    }
  }

  const ParentNameHint hint{atoms, w, s, texts};
  std::vector<LocantList> numberings;
  bool explicit_numbering = false, with_template = false;
  RetainedFusedTemplateSummary tmpl;
  const std::string parent_name = name_parent_of_choice(m, u, numberings, explicit_numbering, tmpl, with_template, &hint);
  LocantList locant_list;
  bool use_list = false;
  // Names on hydrazone nitrogens and front modifiers are added for the choice of numbering alone;
  // the search for the parent name above works from the shorter list.
  std::map<int, std::vector<std::string>> numbering_texts = texts;
  for (auto& [atom, names] : hydrazone_numbering_texts(m, w, s, parent_set, blocked))
    numbering_texts[atom].insert(numbering_texts[atom].end(), names.begin(), names.end());
  for (auto& [atom, names] : front_modifier_numbering_texts(m, w, s, blocked))
    numbering_texts[atom].insert(numbering_texts[atom].end(), names.begin(), names.end());
  // Locants that come with the parent's name are passed on when there are any. A null pointer
  // leaves the choice to the numberings of the selection itself.
  const std::vector<int> numbering =
      choose_parent_numbering(m, u, o_atoms, numbering_texts, explicit_numbering ? &numberings : nullptr, u.ring,
                              u.bicycle, u.spiro, u.polycycle, parent_name, u.fixed_numbering(), locant_list, use_list);
  // The separate list serves numberings whose locants are not simply positions in the order, such
  // as "4a" in a fused ring.
  const LocantMap locants(numbering, &locant_list, use_list);

  NameParts parts;
  // The two -1 values stand for root and attachment, which a whole component does not have.
  build_name_parts(parts, m, numbering, locants, u, -1, -1);
  set_parent_name(parts, parent_name, tmpl, with_template);
  apply_double_bond_descriptors(m, parts, numbering, locants, -1);
  apply_lambda_convention(m, parts, numbering, locants);
  apply_unsaturation(m, parts, numbering, locants, u.bicycle, u.spiro, u.polycycle);
  const std::set<int> numbered(numbering.begin(), numbering.end());
  if (!s.empty()) {
    // One locant per principal group, so two groups on one atom are both cited
    // ("cyclohexane-1,1-dicarboxylic acid").
    std::vector<std::string> suffix_locants;
    // Keyed by the atoms of the group: the same group matched twice gives one locant, while two
    // different groups on one atom give two.
    std::set<std::set<int>> cited;
    for (const GroupMatch& g : w) {
      if (g.kind != s || !o_atoms.count(g.anchor_atom) || !cited.insert(g.atoms).second) continue;
      const std::string l = locants.locant_of(g.anchor_atom);
      if (!l.empty()) suffix_locants.push_back(l);
    }
    // An anchor that got no locant from the loop above is added here, once.
    for (const int a : o_atoms) {
      const std::string l = locants.locant_of(a);
      if (!l.empty() && std::find(suffix_locants.begin(), suffix_locants.end(), l) == suffix_locants.end())
        suffix_locants.push_back(l);
    }
    std::stable_sort(suffix_locants.begin(), suffix_locants.end(), locant_text_less);
    std::set<int> suffix_atoms;
    const std::set<std::string> hydrazones = namer_rules().functional_groups.keys_in_family("hydrazone");
    // The C=N of an aldehyde hydrazone lies outside the parent, or ends a chain:
    // its E or Z goes without a locant, one per group in the order of the groups'
    // locants. Several on chain ends keep the locants of their carbons.
    std::map<LocantSortKey, std::string> unlocated;
    int partnered = 0, groups_here = 0;
    // Counted before the loop below, because whether a group may go without a locant depends on
    // how many there are in all.
    for (const GroupMatch& g : w) groups_here += g.kind == s && numbered.count(g.anchor_atom);
    for (const GroupMatch& g : w) {
      if (g.kind != s || !numbered.count(g.anchor_atom)) continue;
      suffix_atoms.insert(g.anchor_atom);
      suffix_atoms.insert(g.atoms.begin(), g.atoms.end());
      if (hydrazones.count(g.kind)) {
        const int c = hydrazone_carbon(m, g);
        if (c >= 0) {
          suffix_atoms.insert(c);
          // The increment comes last in the condition, so partnered counts just the groups that
          // pass the other tests; its value is at least 1 and never makes the condition false.
          if ((groups_here == 1 || !numbered.count(c)) && hydrazone_has_stereo_partner(m, g, c) && ++partnered)
            for (const int n : g.atoms)
              if (m.atom(n).symbol == "N")
                if (const Molecule::Bond* b = m.bond_between(n, c); b && b->order == 2 && (b->stereo == "E" || b->stereo == "Z"))
                  unlocated[locant_sort_key(locants.locant_of(g.anchor_atom))] = b->stereo;
        }
      }
    }
    // Unlocated letters that differ ("(E,Z)"), or a letter on some of the groups
    // only, would not say which group has which.
    std::set<std::string> letters;
    for (const auto& [key, letter] : unlocated) letters.insert(letter);
    // Two groups that are both E pass. One E with one Z is refused, and so are two partnered
    // groups of which only one has a letter, since one entry is then set against a count of two.
    if (letters.size() > 1 || (partnered > 1 && !unlocated.empty() && int(unlocated.size()) != partnered))
      throw OcUnported("E and Z on several aldehyde hydrazones have no locants to tell them apart");
    for (const auto& [key, letter] : unlocated) parts.stereo_descriptors.emplace_back("", letter);
    parts.principal_group = PrincipalGroup{s, suffix_locants, suffix_atoms};
    parts.has_principal_group = true;
  }
  add_front_modifiers(m, parts, w, s, blocked, locants);
  add_nitrogen_substituents(m, parts, w, s, numbering, locants, blocked);
  apply_added_hydrogen(m, parts, numbering, locants);
  if (labelled) apply_isotope_labels(m, parts, atoms, numbered, locants);
  // Runs over the atoms of the chosen numbering, so each prefix finds a locant in the map; a
  // prefix on an atom outside it is left for the coverage check to report.
  for (const int a : numbered)
    if (const auto it = collected.find(a); it != collected.end())
      for (const PrefixEntry& p : it->second) add_prefix(parts, p.text, locants.locant_of(a), p.atoms, p.has_stereo);
  for (const int a : numbered)
    for (const BranchRecord& r : branches)
      if (r.atom == a) add_branch(parts, r, locants);

  // Gathers the atoms that each piece of the name answers for: parent, suffix, front modifiers and
  // every list of prefixes. Any new kind of part has to be added here, or its atoms will be
  // reported as unnamed.
  std::set<int> covered = parts.parent_atoms;
  if (parts.has_principal_group) covered.insert(parts.principal_group.atoms.begin(), parts.principal_group.atoms.end());
  covered.insert(parts.n_locant_front_atoms.begin(), parts.n_locant_front_atoms.end());
  covered.insert(parts.front_modifier_atoms.begin(), parts.front_modifier_atoms.end());
  for (const auto* list : {&parts.n_locant_prefixes, &parts.replacement_prefixes, &parts.substituent_prefixes,
                           &parts.hydrazone_n_substituents})
    for (const PrefixEntry& e : *list) covered.insert(e.atoms.begin(), e.atoms.end());
  std::string missing;
  // Hydrogens need no cover. All uncovered atoms are listed as index and symbol, for example "7:O,
  // 9:C", before the exception is thrown.
  for (const int a : atoms)
    if (m.atom(a).symbol != "H" && !covered.count(a))
      missing += (missing.empty() ? "" : ", ") + std::to_string(a) + ":" + m.atom(a).symbol;
  if (!missing.empty())
    throw OcUnported("component name would leave atoms unnamed (substituents need namer.name_subgraph, not ported): " +
                     missing);

  check_stated_saturation(m, parts, numbering, locants);
  // With one spiro side component cited first, the parent's locants are primed.
  if (spiro_parent_cited_second(m, parts, numbering, parent_name, u.bicycle || u.polycycle))
    prime_parent_locants(parts);
  // Placed after the priming, so that the decision which locants may go is made on their final
  // form.
  omit_redundant_locants(parts);
  std::string text = assemble_name(parts);
  text = apply_charge_spelling(text, m, numbering, locants, parts.has_parent_name ? parts.parent_name : std::string());
  text = postprocess_name(text);
  // Added after the post-processing, which therefore does not see or rewrite this word.
  text = ring_cis_trans_prefix(m, numbering) + text;
  check_spiro_read_back(m, atoms, text);
  // Written last on this route: an exception from any step above leaves the caller's record
  // untouched. The stored parts carry the locants as they were cited, primed and shortened.
  if (record) {
    record->name = text;
    record->atoms = atoms;
    record->has_parts = true;
    record->parts = parts;
  }
  return text;
}

}  // namespace

namespace {

std::string name_subgraph_once(const Molecule& m, int root, const std::set<int>& excluded, int attachment,
                               bool& has_stereo, std::map<std::string, int>& locant_atoms);

// Isotope labels make the naming of a branch record the labels it cites on the
// thread: such molecules are named without the memo.
bool has_any_isotope_label(const Molecule& m) {
  for (const auto& [index, atom] : m.atoms)
    if (atom.isotope != 0 || !atom.h_isotopes.empty()) return true;
  return false;
}

// Charged groups decide which groups are principal across the whole part (a far
// anion demotes an aminium, a ring cation the groups below it), which no key of a
// branch's neighbourhood shows.
bool has_any_charge(const Molecule& m) {
  for (const auto& [index, atom] : m.atoms)
    if (atom.charge != 0) return true;
  return false;
}

// How far past a branch the namers look (group perception at its edge, the
// attachment's own groups): a branch named in another molecule with the same
// atoms and the same surroundings this far out gets the same prefix.
constexpr int kBranchContextBonds = 3;
// Smaller branches are named faster than their key is written.
constexpr size_t kMemoMinBranchAtoms = 6;

// Writes one atom as a run of fields. Empty fields keep their commas, so two different atoms
// cannot give the same text by a shift. A neutral aromatic ring carbon with index 5 in the branch
// and without stereo labels starts as "|5bC,0,,,ac,".
void append_atom_key(std::string& key, const Molecule& m, int a, char role, const std::set<int>& cyclic) {
  const Molecule::Atom& at = m.atom(a);
  key += "|" + std::to_string(a) + role + at.symbol + "," + std::to_string(at.charge) + "," + at.cip_label + "," +
         at.chirality + "," + (at.aromatic ? "a" : "") + (cyclic.count(a) ? "c" : "") + "," +
         std::to_string(at.explicit_h) + "," + std::to_string(at.total_h) + "," + at.ring_relation + "," +
         std::to_string(at.ring_partner);
}

// The branch and its surroundings as text: atoms (branch, excluded or neither),
// their records and cyclic flags, and the bonds among them. Empty when the branch
// is named without the memo: a small one, or one with a phosphorus centre (which
// looks at its whole component).
std::string branch_memo_key(const Molecule& m, int root, const std::set<int>& excluded, int attachment,
                            size_t& branch_size) {
  const std::set<int> branch = collect_reachable_atoms(m, root, excluded);
  // Set before the early returns, so the caller has the size whenever a key comes back.
  branch_size = branch.size();
  if (branch.size() < kMemoMinBranchAtoms) return "";
  std::set<int> context;
  std::vector<int> frontier(branch.begin(), branch.end());
  // Each step goes one bond further out, into excluded atoms too, since the part already named
  // lies there. The first step reaches the attachment atom and the third the atoms three bonds
  // from the branch.
  for (int step = 0; step < kBranchContextBonds && !frontier.empty(); ++step) {
    std::vector<int> next;
    for (const int a : frontier)
      for (const int n : m.neighbors(a))
        if (!branch.count(n) && context.insert(n).second) next.push_back(n);
    frontier.swap(next);
  }
  // Root and attachment belong to the key because the same atoms give another prefix when they are
  // attached elsewhere.
  std::string key = "branch|" + std::to_string(root) + "|" + std::to_string(attachment) +
                    (mancude_parents_withheld() ? "|w" : "|m");
  // Taken over the whole molecule: a ring that reaches beyond the copied surroundings still shows
  // as a flag on its atoms.
  const std::set<int>& cyclic = m.cyclic_atoms();
  std::set<int> all = branch;
  all.insert(context.begin(), context.end());
  for (const int a : all) {
    if (branch.count(a) && m.atom(a).symbol == "P") return "";
    append_atom_key(key, m, a, branch.count(a) ? 'b' : excluded.count(a) ? 'x' : 'o', cyclic);
    for (const int f : m.neighbors(a)) {
      if (f < a || !all.count(f)) continue;
      const Molecule::Bond* b = m.bond_between(a, f);
      key += ";" + std::to_string(f) + "=" + std::to_string(b->order) + b->stereo + (b->in_small_ring ? "r" : "");
    }
  }
  return key;
}

// Memo in front of name_subgraph_once. A hit must look to the caller just like a fresh run: same
// text, stereo flag, locants, error and count of mancude parents.
std::string subgraph_entry(const Molecule& m, int root, const std::set<int>& excluded, int attachment,
                           bool& has_stereo, std::map<std::string, int>& locant_atoms) {
  // Cleared at once, so the map holds nothing from an earlier call if the naming throws.
  locant_atoms.clear();
  const NamingMemoScope memo;
  // The acylamino, N-centred and generic readings of a branch each name its
  // sub-branches; nested, they would name the same branch once per path to it.
  if (has_any_isotope_label(m) || has_any_charge(m))
    return name_subgraph_once(m, root, excluded, attachment, has_stereo, locant_atoms);
  size_t branch_size = 0;
  const std::string key = branch_memo_key(m, root, excluded, attachment, branch_size);
  // Branches named without the memo are not counted: a small one costs little
  // however often it is named, and a phosphorus-centred one is named as before.
  if (key.empty()) return name_subgraph_once(m, root, excluded, attachment, has_stereo, locant_atoms);
  if (const MemoOutcome* seen = find_memo_outcome(key)) {
    count_mancude_parents_given(seen->mancude_parents);
    has_stereo = seen->has_stereo;
    // Failures are remembered as well. The stored exception is thrown again, and
    // name_component_directly sees the same kind of error as the first time.
    if (seen->error) std::rethrow_exception(seen->error);
    locant_atoms = seen->locant_atoms;
    return seen->text;
  }
  charge_naming_work(int64_t(branch_size));
  const long given = mancude_parents_given();
  const long refusals = placement_refusals();
  MemoOutcome outcome;
  // The outcome takes its own flag and locants, so success and failure can both be stored before
  // the caller gets either.
  try {
    outcome.text = name_subgraph_once(m, root, excluded, attachment, outcome.has_stereo, outcome.locant_atoms);
    outcome.named = true;
  } catch (const std::exception&) {
    outcome.error = std::current_exception();
  }
  outcome.mancude_parents = mancude_parents_given() - given;
  has_stereo = outcome.has_stereo;
  // Error, locants and text are copied out first, because the store below moves the outcome away.
  const std::exception_ptr error = outcome.error;
  locant_atoms = outcome.locant_atoms;
  std::string text = outcome.text;
  // An outcome that involved a refusal depends on the depth of this call, and another call with
  // more stack may succeed, so it is not kept.
  if (placement_refusals() == refusals) store_memo_outcome(key, std::move(outcome));
  if (error) std::rethrow_exception(error);
  return text;
}

// Names a branch as a prefix. Fixed and group prefixes come first; after them the branch gets a
// parent that contains the root, its own sub-branches are named by recursion, and the parts are
// assembled as for a component, but without a suffix. An empty text means that no parent was
// found.
std::string name_subgraph_once(const Molecule& m, int root, const std::set<int>& excluded, int attachment,
                               bool& has_stereo, std::map<std::string, int>& locant_atoms) {
  has_stereo = false;
  // The refusal is noted before the throw, so that callers further out, which compare the count
  // before and after, do not store this outcome in the memo.
  if (!enough_naming_stack()) {
    note_placement_refusal();
    throw OcUnported("substituent nesting too deep for the naming stack");
  }
  const Molecule::Atom& r = m.atom(root);
  const std::set<int> cyclic = m.cyclic_atoms(excluded);
  const std::set<int> branch = collect_reachable_atoms(m, root, excluded);
  // A heteroatom within a ring is named with that ring, so only an acyclic one takes the special
  // readings below.
  const bool hetero = r.symbol != "C" && !cyclic.count(root);
  if (hetero) {
    // Recognises nitroso and nitro by counting neighbours: j for neutral double-bonded oxygens, i
    // for single-bonded oxygens with charge -1, x for any other heavy atom. A nitro group may be
    // drawn with two double bonds (j is 2) or with charges (j and i are 1 and the nitrogen is +1).
    // Three atoms are the most such a branch can have.
    if (r.symbol == "N" && branch.size() <= 3) {
      int j = 0, i = 0, x = 0;
      for (const int n : m.neighbors(root)) {
        if (n == attachment) continue;
        const Molecule::Atom& na = m.atom(n);
        const int order = bond_order(m, root, n);
        if (na.symbol == "O" && m.degree(n) == 1 && na.charge == 0 && order == 2) ++j;
        else if (na.symbol == "O" && m.degree(n) == 1 && na.charge == -1 && order == 1) ++i;
        else if (na.symbol != "H") ++x;
      }
      if (x == 0 && r.total_h == 0) {
        if (r.charge == 0 && j == 1 && i == 0) return "nitroso";
        if (r.charge == 0 && j == 2) return "nitro";
        if (r.charge == 1 && j == 1 && i == 1) return "nitro";
      }
    }
    std::string text;
    // The acylamino reading goes first, so that an amide gets its "amido" form before the
    // nitrogen-centred reading can take it as a plain substituted nitrogen.
    if (name_heteroatom_branch(m, root, excluded, attachment, text)) return text;
    if (name_heteroatom_centred_prefix(m, root, excluded, attachment, subgraph_namer(), text)) return text;
  }
  std::string amide;
  if (name_amide_like_branch(m, root, branch, amide)) return amide;
  const std::set<int> others = outside(m, branch);
  // Carbon and nitrogen of a terminal nitrile leave the chain, so that the group can be cited as a
  // substituent. In -CH2-CH2-C#N two carbons remain for the chain. The root stays even if it is
  // such a carbon, since the parent must contain it.
  std::set<int> chain_atoms = branch;
  for (const int v : branch) {
    if (v == root || m.atom(v).symbol != "C" || cyclic.count(v)) continue;
    int nitrogen = -1, other_heavy = 0;
    for (const int n : m.neighbors(v)) {
      const Molecule::Atom& na = m.atom(n);
      if (na.symbol == "N" && m.degree(n) == 1 && na.charge == 0 && bond_order(m, v, n) == 3) {
        nitrogen = n;
      } else if (na.symbol != "H") {
        ++other_heavy;
      }
    }
    if (nitrogen >= 0 && branch.count(nitrogen) && other_heavy == 1) {
      chain_atoms.erase(v);
      chain_atoms.erase(nitrogen);
    }
  }
  // Adds the removed nitrile atoms to everything outside the branch; the parent search may use
  // neither.
  std::set<int> excluded2 = others;
  for (const int a : branch)
    if (!chain_atoms.count(a)) excluded2.insert(a);
  ParentSelection u;
  if (!select_substituent_parent(m, root, chain_atoms, excluded2, u)) return "";
  bool try_assembly = u.ring && !oc_feature_disabled("ring_assembly");
  // A chain may still give way to another parent through the root. That one can be a ring, so the
  // permission for a ring assembly is worked out again.
  if (!u.ring && !u.bicycle && !u.spiro && !u.polycycle) {
    ParentSelection y;
    if (search_parent_candidate(m, branch, {root}, {}, y)) {
      u = y;
      try_assembly = u.ring && !oc_feature_disabled("ring_assembly");
    }
  }
  if (try_assembly) {
    // A ring assembly needs a second ring bonded directly to this one. The cheap look at the
    // neighbours avoids the full search for rings that have none.
    const std::set<int> in_parent = first_candidate_set(u);
    bool linked = false;
    for (const int a : in_parent)
      for (const int n : m.neighbors(a)) linked = linked || (chain_atoms.count(n) && !in_parent.count(n) && cyclic.count(n));
    RingAssemblyName assembly;
    if (linked && name_ring_assembly(m, ring_parent_candidates(m, excluded2), u, assembly))
      take_ring_assembly(u, std::move(assembly));
  }
  // Stands after the parent selection on purpose: a heteroatom root without any parent has already
  // returned an empty text, and only one that would go on to be named is refused.
  if (hetero)
    throw OcUnported(
        "heteroatom-rooted substituent branch that would render (heteroatom_subgraphs / _acylamino_amido_prefix, not "
        "ported)");
  std::vector<LocantList> numberings;
  bool explicit_numbering = false, with_template = false;
  RetainedFusedTemplateSummary tmpl;
  const std::string parent_name = name_parent_of_choice(m, u, numberings, explicit_numbering, tmpl, with_template, nullptr);
  const std::set<int> p = first_candidate_set(u);

  std::vector<BranchRecord> records;
  std::set<int> group_atoms;
  std::map<int, std::vector<std::string>> texts;
  const FunctionalGroupTable& table = namer_rules().functional_groups;
  for (const GroupMatch& g : perceive_characteristic_groups(m)) {
    // Candidates for the principal group are not taken from the prefix table at this point; their
    // atoms are left to the branch loop below.
    if (!p.count(g.anchor_atom) || g.principal_candidate) continue;
    // A group reaching past the branch (into the part already named) is not the
    // branch's to cite.
    if (!std::all_of(g.atoms.begin(), g.atoms.end(), [&](int a) { return branch.count(a) > 0; })) continue;
    const FunctionalGroupSpec* spec = table.find(g.kind);
    if (!spec || spec->role != "prefix" || spec->prefix.empty()) continue;
    std::string text = spec->prefix;
    if (g.atoms.size() == 1) {
      const Molecule::Atom& a = m.atom(*g.atoms.begin());
      if (a.isotope != 0) {
        // The label goes in front of the group's prefix: fluorine with isotope 18 and the prefix
        // "fluoro" gives "(18F)fluoro".
        text = "(" + std::to_string(a.isotope) + a.symbol + ")" + text;
        // The atom counts as cited only if it has no labelled hydrogens, because the text mentions
        // the atom's own label and nothing else. Otherwise the check in name_component_once
        // refuses the name.
        if (a.h_isotopes.empty()) isotope_cited_atoms().insert(*g.atoms.begin());
      }
    }
    records.push_back(BranchRecord{g.anchor_atom, text, g.atoms, false, false, {}});
    texts[g.anchor_atom].push_back(text);
    group_atoms.insert(g.atoms.begin(), g.atoms.end());
  }
  // Sub-branches may enter neither the outer part nor this branch's parent, which keeps each
  // recursive call on atoms that have no name yet.
  std::set<int> excluded3 = others;
  excluded3.insert(p.begin(), p.end());
  for (const int x : u.paths.front()) {
    std::vector<int> roots;
    for (const int n : m.neighbors(x))
      if (!p.count(n) && !others.count(n) && !group_atoms.count(n)) roots.push_back(n);
    PrefixEntry special;
    if (name_special_branch(m, x, roots, p, others, group_atoms, special)) {
      BranchRecord rec;
      rec.atom = x;
      rec.atoms = special.atoms;
      rec.special = true;
      rec.description = SpecialPrefix{special.special_texts, special.special_list, special.special_pairs, special.special_stereo};
      records.push_back(std::move(rec));
      texts[x].push_back("");
    }
    for (const int rt : roots) {
      bool stereo = false;
      const std::string sub = name_subgraph(m, rt, excluded3, x, stereo);
      if (sub.empty()) continue;
      records.push_back(BranchRecord{x, sub, collect_reachable_atoms(m, rt, excluded3), stereo, false, {}});
      texts[x].push_back(sub);
    }
  }
  std::string parent_text = parent_name;
  RetainedFusedMatch fused;
  // Tried again now that the texts of the branches are known, with the root as the point of
  // attachment. A match replaces the name and its numberings together, as the locants of the first
  // name would not fit the second.
  if (match_retained_fused_parent(m, u.paths.front(), branch, {}, "", false, texts, fused, root)) {
    parent_text = fused.name;
    numberings = fused.numberings;
    tmpl = fused.summary;
    explicit_numbering = with_template = true;
  }
  LocantList locant_list;
  bool use_list = false;
  // The root takes the place that the suffix anchors have in a component, so the attachment point
  // counts in the choice of locants.
  const std::vector<int> numbering =
      choose_parent_numbering(m, u, {root}, texts, explicit_numbering ? &numberings : nullptr, u.ring, u.bicycle,
                              u.spiro, u.polycycle, parent_text, u.fixed_numbering(), locant_list, use_list);
  const LocantMap locants(numbering, &locant_list, use_list);
  NameParts parts;
  build_name_parts(parts, m, numbering, locants, u, root, attachment);
  set_parent_name(parts, parent_text, tmpl, with_template);
  apply_double_bond_descriptors(m, parts, numbering, locants, attachment);
  apply_added_hydrogen(m, parts, numbering, locants);
  const std::set<int> numbered(numbering.begin(), numbering.end());
  // The switch is set by the component being named, so a branch shows labels only within a
  // component that cites them.
  if (isotope_citation_enabled() && has_isotope_labels(m, numbered))
    apply_isotope_labels(m, parts, numbered, numbered, locants);
  apply_lambda_convention(m, parts, numbering, locants);
  apply_unsaturation(m, parts, numbering, locants, u.bicycle, u.spiro, u.polycycle);
  for (const BranchRecord& rec : records) add_branch(parts, rec, locants);
  std::set<int> covered = parts.parent_atoms;
  for (const auto* list : {&parts.replacement_prefixes, &parts.substituent_prefixes})
    for (const PrefixEntry& e : *list) covered.insert(e.atoms.begin(), e.atoms.end());
  // The same rule as for components, but the first uncovered atom already stops the naming. This
  // also catches sub-branches that came back empty and were skipped above.
  for (const int a : branch)
    if (m.atom(a).symbol != "H" && !covered.count(a))
      throw OcUnported("substituent branch would leave atom " + std::to_string(a) + " unnamed");
  check_stated_saturation(m, parts, numbering, locants);
  std::string text = assemble_name(parts);
  const std::string anionic = carbanion_substituent_name(m, parts, numbering, locants);
  // A carbanion centre has its own wording, which replaces the assembled text altogether when
  // there is one.
  if (!anionic.empty()) text = anionic;
  std::string prefix = substituent_prefix_form(text, parts);
  // "methylmethanidyl" is a substituted prefix: bare, its "methyl" would be read as
  // a prefix of the parent.
  if (!anionic.empty() && anionic != "methanidyl" && !is_fully_parenthesized(prefix)) prefix = "(" + prefix + ")";
  prefix = apply_charge_spelling(prefix, m, numbering, locants, parts.has_parent_name ? parts.parent_name : std::string());
  const std::string relation = ring_cis_trans_prefix(m, numbering);
  // The word belongs inside the parentheses, next to the ring it describes: "(4-methylcyclohexyl)"
  // becomes "(cis-4-methylcyclohexyl)". substr(1) drops the opening parenthesis that has just been
  // written anew.
  if (!relation.empty()) prefix = is_fully_parenthesized(prefix) ? "(" + relation + prefix.substr(1) : relation + prefix;
  // Tells the caller whether the text carries descriptors of its own; it is passed on to
  // add_prefix together with the prefix.
  has_stereo = !parts.stereo_descriptors.empty();
  locant_atoms = parts.locant_atoms;
  return postprocess_name(prefix);
}

}  // namespace

namespace {

// Turns the map from locant to atom around, so callers can look up a locant by atom. For a
// shortcut name the map stays empty, as there is no numbering behind it. Isotope labels are not
// cited on this path.
std::string component_with_locants_entry(const Molecule& m, const std::set<int>& atoms,
                                         std::map<int, std::string>& atom_locants) {
  atom_locants.clear();
  NamedComponent record;
  const std::string name = name_component_directly(m, atoms, &record, false);
  if (record.has_parts)
    for (const auto& [locant, atom] : record.parts.locant_atoms) atom_locants[atom] = locant;
  return name;
}

// The stages below name side components and branches through these entries
// (base/recursive_naming.h); filled during static initialisation, before any naming.
[[maybe_unused]] const bool recursive_namers_installed =
    install_recursive_namers({&name_component_directly, &subgraph_entry, &component_with_locants_entry});

}  // namespace

}  // namespace quorvane::naming::oc
