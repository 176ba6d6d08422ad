// Ring assemblies (biphenyl, 2,2'-bipyridine, 1,1':4',1''-terphenyl): the ring is
// prepared once with the tokens that belong to the whole assembly, copied with
// primed locants, and the copies are bonded at the joining locants or at the first
// suitable atoms.
#include <algorithm>
#include <regex>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

using LocantPair = std::pair<std::string, std::string>;

// Decides whether a radical suffix is used on the single ring before it is copied. One with a
// locant is taken only for two rings without joining locants; otherwise it stays behind for the
// finished assembly.
bool takes_inline_suffix(BuildState& state, const PtNode* s, const PtNode* multiplier, size_t pairs) {
  if (s->attribute("multiplied")) return false;
  if (state.frag_of(s)) return false;
  if (!s->attribute("locant")) return true;
  return multiplier->attribute_or("value", "") == "2" && pairs == 0;
}

// The joining locant pairs the element before the multiplier gives; the element
// leaves the tree when it was one.
std::vector<LocantPair> joining_locants(PtNode* candidate, int m) {
  std::vector<LocantPair> pairs;
  if (!candidate || (candidate->name != "locant" && candidate->name != "colonOrSemiColonDelimitedLocant")) return pairs;
  // The first join is 1 to 1', and each middle ring is left at the named position. With value "4"
  // and three rings the pairs are 1,1' and 4',1''; a fourth ring adds 4'',1'''.
  if (candidate->attribute_or("type", "") == "orthoMetaPara") {
    pairs.emplace_back("1", "1'");
    for (int k = 1; k <= m - 2; ++k) pairs.emplace_back(candidate->value + std::string(size_t(k), '\''), "1" + std::string(size_t(k + 1), '\''));
    candidate->remove_from_parent();
    return pairs;
  }
  const std::string text = expand_superscript_locants(strip_trailing_hyphen(candidate->value));
  const std::vector<std::string> groups = split_locant_groups(text);
  // A chain of m rings has m - 1 joins: three rings need two groups, as in "2,2':6',2''".
  if (m != int(groups.size()) + 1)
    throw std::runtime_error("Disagreement between number of locants(" + text + ") and ring assembly multiplier: " +
                             std::to_string(m));
  // A lone locant such as "4" names no join. It stays in the tree, and the caller gets no pairs,
  // as if nothing had been written.
  if (groups.size() == 1 && groups[0].find(',') == std::string::npos) return pairs;
  for (const std::string& g : groups) {
    const std::vector<std::string> two = split_string(g, ',');
    if (two.size() != 2) throw std::runtime_error("missing locant, expected 2 locants: " + g);
    pairs.emplace_back(two[0], two[1]);
  }
  candidate->remove_from_parent();
  return pairs;
}

// With two rings the second locant may lack its prime: "2,2" tries "2" on the copy and then "2'".
// With more rings a missing prime would not say which ring is meant, so the locant must match as
// written.
int32_t copy_atom_for_second_locant(const Frag& copy, const std::string& locant, int m) {
  if (m != 2 || locant.ends_with("'")) return copy.atom_position_by_locant_or_throw(locant);
  int32_t c = copy.atom_position_by_locant(locant);
  if (c < 0) c = copy.atom_position_by_locant(locant + "'");
  if (c < 0) throw std::runtime_error("Unable to find atom with locant: " + locant);
  return c;
}

}  // namespace

// The number before the caret is the ring and the one after it the position, so "3^4" becomes
// "4''" and "1^4,2^1" becomes "4,1'". Text between matches is copied unchanged. The pattern allows
// no ring number 0, so the prime count cannot go below zero.
std::string expand_superscript_locants(const std::string& text) {
  if (text.find('^') == std::string::npos) return text;
  static const std::regex kSuperscript("([1-9][0-9]*)\\^([1-9][0-9]*[a-z]?)");
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), kSuperscript), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(last, m[0].first);
    out += m[2].str() + std::string(size_t(std::stoi(m[1].str()) - 1), '\'');
    last = m[0].second;
  }
  out.append(last, text.cend());
  return out;
}

// The reverse of the expansion above: "4''" also gets "3^4", and an unprimed "2" gets "1^2". The
// old locants stay valid.
void add_superscript_locants(Frag& frag) {
  static const std::regex kPrimed("([1-9][0-9]*[a-z]?)('*)");
  for (int32_t a : frag.atoms) {
    if (!frag.graph.is_atom_live(a)) continue;
    // A copy is taken because the loop adds locants to the same atom. Names that already hold a
    // caret do not match the pattern, so they are not extended again.
    const std::vector<std::string> locants = frag.locants_at(a);
    for (const std::string& l : locants) {
      std::smatch m;
      if (std::regex_match(l, m, kPrimed)) frag.add_locant(a, std::to_string(m[2].length() + 1) + "^" + m[1].str());
    }
  }
}

// There is always at least one field: empty text gives one empty string, and a trailing separator
// gives an empty last field. Callers rely on the number of fields to check the joins.
std::vector<std::string> split_locant_groups(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ':' || c == ';') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

// Moves the siblings after the multiplier into a new element, up to and including the group. After
// the group it goes on only while tokens belong to the single ring, and the first one refused ends
// the run, even if a later one would fit. Tokens with their own locant mostly stay behind, to act
// on the whole assembly.
std::unique_ptr<PtNode> gather_ring_assembly_tokens(BuildState& state, PtNode* multiplier, size_t pairs, size_t out_atoms) {
  auto assembly = make_node("substituent");
  PtNode* parent = multiplier->parent;
  bool group_seen = false, inline_moved = false;
  // Each token taken is detached, so the multiplier's next sibling is always the next one to
  // judge.
  while (PtNode* s = multiplier->next_sibling()) {
    bool take = !group_seen;
    if (group_seen) {
      const std::string type = s->attribute_or("type", "");
      // At most one inline suffix is taken, and none if the ring already has an out atom, since
      // the caller accepts one at most.
      if (s->name == "unsaturator") take = !s->attribute("locant");
      else if (s->name == "suffix" && type == "charge") take = !s->attribute("locant");
      else if (s->name == "suffix" && type == "inline")
        take = out_atoms == 0 && !inline_moved && takes_inline_suffix(state, s, multiplier, pairs);
      if (!take) break;
      if (s->name == "suffix" && type == "inline") inline_moved = true;
    }
    if (s->name == "group") group_seen = true;
    assembly->add_child(s->detach_from_parent());
  }
  // Outside a substituent, a radical suffix that was not gathered has nothing to attach, so the
  // name is refused.
  if (parent && parent->name != "substituent")
    for (const PtNode* s : parent->children_named("suffix"))
      if (s->attribute_or("type", "") == "inline") throw std::runtime_error("Unexpected radical adding suffix on ring assembly");
  return assembly;
}

namespace {

// Rings joined without locants in threes or more: the middle rings' second joins
// are fixed only for a monocycle with one heteroatom at 1 that joins at 2; the
// locant that mirrors 2 (6 in pyridine, 5 in thiophene) is returned. Any other
// ring (benzene: o-, m- or p-terphenyl?) is refused.
int mirror_of_second_atom(const Frag& f, const std::vector<int32_t>& ring, int32_t join) {
  // The 99 marks a ring that can never pass: an atom without exactly two ring neighbours, or a
  // hetero atom not at 1, pushes the count past the single one allowed. In such a ring the atom at
  // 1 lies between 2 and n, so n is the mirror of 2.
  const int n = int(ring.size());
  int hetero = 0;
  for (int32_t a : ring) {
    if (!f.graph.is_atom_live(a)) continue;
    int in_ring = 0;
    for (int32_t b : f.graph.neighbors(a)) in_ring += std::find(ring.begin(), ring.end(), b) != ring.end();
    if (in_ring != 2) hetero = 99;
    if (f.element(a) != 6) hetero += f.first_locant_at(a) == "1" ? 1 : 99;
  }
  if (hetero != 1 || join < 0 || f.first_locant_at(join) != "2" || n < 5)
    throw std::runtime_error("an unlocanted assembly of three or more rings does not say where its middle rings join");
  return n;
}

}  // namespace

// For each multiplier the ring is finished first and copied afterwards, so suffixes and modifiers
// applied to it appear in all copies. The copies are then merged one by one into the original
// fragment.
void process_ring_assemblies(BuildState& state, PtNode* component) {
  for (PtNode* multiplier : component->children_named("ringAssemblyMultiplier")) {
    const int m = text_to_int(multiplier->attribute_or("value", "0"));
    PtNode* candidate = multiplier->previous_sibling();
    PtNode* group = multiplier->next_sibling_named("group");
    if (!group) throw std::runtime_error("ZODEV Bug: ring assembly multiplier with no group");
    // This may remove the locant element, so `candidate` is not used after this call.
    const std::vector<LocantPair> pairs = joining_locants(candidate, m);
    Frag* f = state.frag_of_or_throw(group);
    std::unique_ptr<PtNode> assembly;
    if (PtNode* open = multiplier->next_sibling(); open && open->name == "structuralOpenBracket") {
      assembly = make_node("substituent");
      open->remove_from_parent();
      while (PtNode* s = multiplier->next_sibling()) {
        if (s->name == "structuralCloseBracket") {
          s->remove_from_parent();
          break;
        }
        assembly->add_child(s->detach_from_parent());
      }
    } else {
      assembly = gather_ring_assembly_tokens(state, multiplier, pairs.size(), f->out_atoms.size());
    }
    const std::vector<PtNode*> suffixes = assembly->children_named("suffix");
    // A monocycle's own rule for an unlocanted yl ("pyridyl" is refused) is no rule
    // for its assembly: "terpyridyl" joins its rings as terpyridine does. Fused rings
    // keep theirs ("binaphthyl" is refused).
    if (f->live_atom_list().size() == size_t(f->graph.live_bond_count)) group->remove_attribute("unlocantedYl");
    if (!suffixes.empty()) apply_suffix_rules(state, group, suffixes);
    // The single out atom gives the order of the bonds between the rings: one of valency 2 makes
    // double bonds. Without one they are single.
    if (f->out_atoms.size() > 1)
      throw std::runtime_error("Ring assembly fragment should have one or no OutAtoms; not more than one!");
    const int order = f->out_atoms.empty() ? 1 : f->out_atoms[0].valency;
    // Two rings without locants are joined at their radical positions, so here the out atom must
    // survive until the copy has been made. In the other cases it is removed now, once its order
    // is known, so that the copies do not have it.
    const bool radical_join = pairs.empty() && m == 2 && f->out_atoms.size() == 1;
    if (!radical_join && !f->out_atoms.empty()) f->remove_out_atom_at(0);
    apply_locanted_modifiers(state, assembly.get());
    apply_unlocanted_modifiers(state, assembly.get());
    // The group goes back into the tree as the element of the whole assembly; the other gathered
    // tokens stay in `assembly`.
    multiplier->insert_after(group->detach_from_parent());
    if (radical_join) {
      Frag* copy = state.add_fragment_copy(f, 1);
      const int32_t a = f->out_atoms[0].atom;
      const int32_t c = copy->out_atoms[0].atom;
      f->remove_out_atom_at(0);
      copy->remove_out_atom_at(0);
      const int32_t image = state.merge_fragment_with_bond(copy, c, f, a, order);
      f->lower_explicit_hydrogens(a, order);
      f->lower_explicit_hydrogens(image, order);
    } else {
      std::vector<Frag*> copies;
      // All copies are made before the first join, so each is a copy of the bare ring and not of a
      // half-built chain.
      for (int k = 1; k < m; ++k) copies.push_back(state.add_fragment_copy(f, k));
      std::vector<int32_t> candidates = f->atoms;
      // The original ring's atoms are saved because `f->atoms` grows with each merge, and the
      // mirror rule needs that ring alone.
      const std::vector<int32_t> original = f->atoms;
      int32_t first_join = -1;
      int mirror = 0;  // worked out at the first middle ring: the original ring's atoms do not change
      for (int i = 0; i + 1 < m; ++i) {
        Frag* copy = copies[size_t(i)];
        int32_t a = -1, c = -1;
        if (pairs.empty() && i > 0) {
          // A middle ring joins its neighbours at 2 and the position that mirrors 2
          // across its heteroatom (2,2':6',2''-terpyridine, 2,2':5',2''-terthiophene).
          if (mirror == 0) mirror = mirror_of_second_atom(*f, original, first_join);
          // The ring added in the previous round has i primes. For terpyridine, round 0 joins 2 to
          // 2'; round 1 leaves from "6'" and joins 2'' of the second copy.
          a = f->atom_position_by_locant_or_throw(std::to_string(mirror) + std::string(size_t(i), '\''));
          const std::vector<int32_t> there = copy->next_suitable_atom(copy->default_atom(), 1, order, true, false, nullptr);
          if (there.empty()) throw std::runtime_error("Unable to find suitable atom for unlocanted ring assembly construction");
          c = there.front();
        } else if (pairs.empty()) {
          const int32_t in = f->default_atom();
          const int32_t preferred = std::find(candidates.begin(), candidates.end(), in) != candidates.end()
                                        ? in
                                        : (candidates.empty() ? -1 : candidates.front());
          const std::vector<int32_t> here = f->suitable_atoms_among(candidates, preferred, 1, order, true, false, nullptr);
          const std::vector<int32_t> there = copy->next_suitable_atom(copy->default_atom(), 1, order, true, false, nullptr);
          if (here.empty() || there.empty())
            throw std::runtime_error("Unable to find suitable atom for unlocanted ring assembly construction");
          a = here.front();
          c = there.front();
          first_join = a;
        } else {
          // The first locant may lie in any ring merged so far, the second only in the copy being
          // added. For 1,1':4',1'' the second round finds 4' in `f` and 1'' in the second copy.
          a = f->atom_position_by_locant_or_throw(pairs[size_t(i)].first);
          c = copy_atom_for_second_locant(*copy, pairs[size_t(i)].second, m);
        }
        const size_t before = f->atoms.size();
        const int32_t image = state.merge_fragment_with_bond(copy, c, f, a, order);
        // The new bond takes valency at both ends. The copy's atom is now addressed by `image`,
        // its index after the merge.
        f->lower_explicit_hydrogens(a, order);
        f->lower_explicit_hydrogens(image, order);
        candidates.assign(f->atoms.begin() + std::ptrdiff_t(before), f->atoms.end());
      }
    }
    // Added once all rings are merged, so that later locants can name a position in either style.
    add_superscript_locants(*f);
    // A further unlocanted suffix on the assembly is a guess among its rings'
    // positions ("biphenylylacetic acid" went to the 2-position, felbinac is the
    // 4-compound): refused, as on naphthalene.
    group->set_attribute("unlocantedYl", "none");
    group->value = multiplier->value + group->value;
    // A bracket around the whole assembly has done its work. The closing one is looked up from the
    // opening one and so goes first.
    if (PtNode* open = multiplier->previous_sibling(); open && open->name == "structuralOpenBracket") {
      if (PtNode* close = open->next_sibling_named("structuralCloseBracket")) close->remove_from_parent();
      open->remove_from_parent();
    }
    multiplier->remove_from_parent();
    // The state takes over the gathered tokens, which would otherwise be destroyed at the end of
    // this round.
    state.kept_elements.push_back(std::move(assembly));
  }
}

}  // namespace quorvane::naming
