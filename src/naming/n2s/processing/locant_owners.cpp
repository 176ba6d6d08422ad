// Which element a locant belongs to: locants of several texts find their multiplier
// or another construct that takes that many positions; locants before ring
// heteroatoms and single locants before a locant-taking item move onto it; a
// locant written before a group goes to the suffixes after it.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

bool primed(const std::string& t) { return !t.empty() && t.back() == '\''; }

// The fallback decides what an element without a value counts as: callers that compare with the
// number of locants pass "0", which matches no list of two or more, while callers that add up
// items pass "1", so that the item counts once.
int value_or(const PtNode* e, const char* fallback) { return text_to_int(e->attribute_or("value", fallback)); }

}  // namespace

// Turns l into the multiplicativeLocant of the multiplier that opens component f, or opens the
// bracket around f, and moves it to just after that multiplier. Returns false with the tree
// untouched when the multiplier, its place in the tree or the count does not fit. For "4,4'" the
// last text is primed and there are two texts, so a multiplier of value 2 takes it.
bool make_multiplicative_locant(PtNode* l, const std::vector<std::string>& texts, PtNode* f) {
  if (!f || f->children.empty()) return false;
  PtNode* m = f->children.front().get();
  if (PtNode* b = f->parent; b && b->name == "bracket") {
    auto bracket_first = [&]() -> PtNode* { return b->children.empty() ? nullptr : b->children.front().get(); };
    // Inside a bracket, f's own first child counts only when it multiplies f as a whole. If it is
    // no multiplier, or it stands before a heteroatom, subtractive prefix, fused ring bridge or
    // hydro (other than "per..."), it belongs to that item, and the first child of the bracket is
    // tried instead.
    if (m->name != "multiplier") {
      m = bracket_first();
    } else if (PtNode* next = m->next_sibling();
               next && (next->name == "heteroatom" || next->name == "subtractivePrefix" || next->name == "fusedRingBridge" ||
                        (next->name == "hydro" && !next->value.starts_with("per")))) {
      m = bracket_first();
    }
    if (!m) return false;
  }
  if (!l->parent || !l->parent->parent) return false;
  const PtNode* q = l->parent->parent;
  // The multiplier must lie somewhere below the grandparent of the locant. The climb stops at that
  // common ancestor and decides there; reaching the top without meeting it means the two stand in
  // unrelated parts of the name.
  for (const PtNode* a = m->parent; a; a = a->parent) {
    if (a != q) continue;
    const PtNode* next = m->next_sibling();
    // A multiplier already followed by a multiplicativeLocant is refused, so it cannot receive a
    // second one.
    if (primed(texts.back()) && m->name == "multiplier" && (!next || next->name != "multiplicativeLocant") &&
        value_or(m, "0") == int(texts.size())) {
      l->name = "multiplicativeLocant";
      // The node has to leave its old parent before it is inserted, and ownership passes through
      // the unique_ptr. From here on l sits under the multiplier's parent, so a caller must not go
      // on treating it as a child of its former component.
      std::unique_ptr<PtNode> detached = l->detach_from_parent();
      m->insert_after(std::move(detached));
      return true;
    }
    return false;
  }
  return false;
}

// Recognises two locants that both start with a capital letter and contain a digit, such as
// "N1,N3", before a group with one double attachment. "N,N'" does not qualify, since "N" is a
// single character without a digit.
bool is_ylidene_across_two_heteroatoms(const BuildState& state, const PtNode* group,
                                       const std::vector<std::string>& texts) {
  const bool element_locants = texts.size() == 2 && std::all_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.size() >= 2 && t[0] >= 'A' && t[0] <= 'Z' && t.find_first_of("0123456789") != std::string::npos;
  });
  if (!element_locants) return false;
  // A suffix right after the group settles the question by its value alone. Without one the
  // fragment has to show it: exactly one open valence, of order 2.
  const PtNode* suffix = group->next_sibling();
  if (suffix && suffix->name == "suffix") return suffix->attribute_or("value", "") == "ylidene";
  const Frag* f = state.frag_of(group);
  return f && f->out_atoms.size() == 1 && f->out_atoms.front().valency == 2;
}

// Accepts a pair of locants directly before a phosphate group when they stand in the root of a
// word that is not the first in its parent, under the potentialAlcoholEster rule. The group is
// matched by its exact value string, so another spelling of the same structure in the group data
// would not be recognised.
bool is_cyclic_phosphate_locant(const BuildState& state, const PtNode* locant, size_t count) {
  const PtNode* root = locant->parent;
  const PtNode* word = root ? root->parent : nullptr;
  if (count != 2 || state.word_rule != "potentialAlcoholEster" || root->name != "root" || !word ||
      word->name != "word" || !word->parent || word->parent->children.front().get() == word)
    return false;
  const PtNode* g = locant->next_sibling();
  return g && g->name == "group" && g->attribute_or("type", "") == "nonCarboxylicAcid" &&
         g->attribute_or("value", "") == "P(=O)(O)(O)O";
}

// Looks for a construct other than a plain multiplier that uses these n positions. True means the
// locants are accounted for: they were consumed, moved, or deliberately left in place. False means
// no construct claims them, and the caller chooses between an error and its normal handling. The
// tests run in order and the first that fits wins.
bool resolve_unmultiplied_locants(BuildState& state, PtNode* l, const std::vector<std::string>& texts, PtNode* f) {
  const int n = int(texts.size());
  PtNode* x = nullptr;
  int h = 0;
  if (l->parent && l->next_sibling()) {
    int pending = 1;
    // Counts the heteroatoms between the locant and the first other item x. A multiplier weights
    // the heteroatom after it: a multiplier of 2, a heteroatom and one more heteroatom give h = 2
    // + 1 = 3.
    for (PtNode* s = l->next_sibling(); s; s = s->next_sibling()) {
      if (s->name == "heteroatom") {
        h += pending;
        pending = 1;
      } else if (s->name == "multiplier") {
        pending = value_or(s, "1");
      } else {
        x = s;
        break;
      }
    }
  }
  if (x && x->name == "group") {
    if (x->attribute_or("subType", "") == "hantzschWidman") {
      // With as many heteroatoms as locants the list is theirs and stays in place. Two or more
      // heteroatoms in a different number end the search at once, so that no later rule claims a
      // list that was meant for them.
      if (h == n) return true;
      if (h > 1) return false;
    }
    if (h == 0 && x->attribute("outIDs")) {
      std::vector<std::string> ids = split_at_commas(*x->attribute("outIDs"));
      const Frag* g = state.frag_of(x);
      if (g && int(ids.size()) == n && g->atom_count() > 1) {
        bool ok = true;
        // Rewrites locants as 1-based positions in the fragment's atom list, which is the form
        // outIDs gets here. If the list holds atoms 20 to 25 and the locants name atoms 21 and 23,
        // outIDs becomes "2,4". The result is stored only when each locant is found; otherwise the
        // group keeps its old outIDs and the later rules are tried.
        for (int i = n - 1; i >= 0 && ok; --i) {
          const int32_t atom = g->atom_position_by_locant(texts[size_t(i)]);
          const auto at = std::find(g->atoms.begin(), g->atoms.end(), atom);
          if (atom < 0 || at == g->atoms.end()) ok = false;
          else ids[size_t(i)] = std::to_string(at - g->atoms.begin() + 1);
        }
        if (ok) {
          x->set_attribute("outIDs", join_with_commas(ids));
          l->remove_from_parent();
          return true;
        }
      }
    }
    // With another group further on, the positions stay in front of the benzo part untouched;
    // without one, the remaining rules still get their turn.
    if (x->value == "benz" || x->value == "benzo")
      for (PtNode* s = x->next_sibling(); s; s = s->next_sibling())
        if (s->name == "group") return true;
  }
  if (x && x->name == "polyCyclicSpiro") return true;
  if (x && x->name == "suffix" && x->attribute_or("subType", "") == "cycleformer" && n == 2) {
    // Both positions go into the one locant attribute as a comma-separated text, so a reader of
    // this attribute has to split it.
    x->set_attribute("locant", l->value);
    l->remove_from_parent();
    return true;
  }
  if (x && x->name == "fusedRingBridge" && n == 2) return true;
  if (x && x->name == "subtractivePrefix" && x->attribute_or("type", "") == "anhydro") {
    if (n != 2) throw std::runtime_error("Two locants are required before an anhydro prefix, but found: " + l->value);
    x->set_attribute("locant", l->value);
    l->remove_from_parent();
    return true;
  }
  if (make_multiplicative_locant(l, texts, f)) return true;
  // The remaining rules all describe something that bridges or joins two positions, so a list of
  // any other length cannot belong to them.
  if (n != 2) return false;
  if (x && x->name == "group" && is_ylidene_across_two_heteroatoms(state, x, texts)) return true;
  if (is_cyclic_phosphate_locant(state, l, texts.size())) return true;
  if (x && x->name == "group") {
    if (x->attribute_or("subType", "") == "epoxyLike") return true;
    if (x->attribute_or("iminoLike", "") == "yes") {
      // Retyping the group makes it pass the epoxyLike tests from now on, here and for later
      // readers of subType.
      x->set_attribute("subType", "epoxyLike");
      return true;
    }
  }
  // In a bracket the pair may belong to an epoxyLike group at the front of the last substituent.
  // It is moved into that substituent, directly before the group, which is the position the
  // sibling test above accepts.
  if (l->parent && l->parent->name == "bracket") {
    const std::vector<PtNode*> subs = l->parent->children_named("substituent");
    if (subs.empty()) return false;
    const std::vector<PtNode*> groups = subs.back()->children_named("group");
    if (!groups.empty() && groups.front()->attribute_or("subType", "") == "epoxyLike") {
      std::unique_ptr<PtNode> detached = l->detach_from_parent();
      groups.front()->insert_before(std::move(detached));
      return true;
    }
  }
  return false;
}

// Places each locant list of two or more texts among the children of c. A multiplier of the same
// value is preferred; failing that, resolve_unmultiplied_locants searches for another owner, and a
// list nobody claims is an error. Single locants are left to assign_heteroatom_and_item_locants.
void assign_multiple_locants(BuildState& state, PtNode* f, PtNode* c) {
  for (PtNode* l : c->children_named("locant")) {
    const std::vector<std::string> texts = split_at_commas(l->value);
    if (texts.size() < 2) continue;
    const int n = int(texts.size());
    PtNode* chosen = nullptr;
    for (PtNode* x = l->next_sibling(); x; x = x->next_sibling()) {
      const bool adjacent = x == l->next_sibling();
      if (x->name == "locant") break;
      if (x->name == "multiplier") {
        // An equal count wins at whatever distance, up to the next locant. An adjacent multiplier
        // of another value is kept as a fallback: for "1,2,3" before a multiplier of 2 with a
        // multiplier of 3 further on, the second one is chosen. If no equal one follows, the
        // fallback leads to the mismatch handling below.
        if (value_or(x, "0") == n) {
          chosen = x;
          break;
        }
        if (adjacent) chosen = x;
      } else if (x->name == "ringAssemblyMultiplier" && adjacent) {
        chosen = x;
        const std::vector<PtNode*> groups = c->children_named("group");
        const Frag* frag = groups.empty() ? nullptr : state.frag_of(groups.front());
        if (!frag) break;
        if (frag->first_atom_id() >= 0) {
          const int32_t first = frag->first_atom_id();
          bool alike = true;
          for (int32_t a : frag->live_atom_list()) {
            const bool sa = size_t(a) < frag->spare_valency.size() && frag->spare_valency[size_t(a)];
            const bool sf = size_t(first) < frag->spare_valency.size() && frag->spare_valency[size_t(first)];
            // Compares element, incoming valency and spare valency with those of the first atom.
            // If the atoms differ, the locants stay with the ring assembly. If they are alike, the
            // scan goes on, and a later multiplier of equal count may take the list instead.
            alike = alike && frag->graph.atoms[size_t(a)].elem == frag->graph.atoms[size_t(first)].elem &&
                    frag->incoming_valency(a) == frag->incoming_valency(first) && sa == sf;
          }
          if (!alike) break;
        }
      }
    }
    if (!chosen) {
      // "S,S'-ethane-1,2-diyl diethanethioate": the functional atoms the alcohol
      // part's free valences take, one locant each, are the word's (the ester reads them).
      if (std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return is_element_locant(t); }) && locants_belong_to_word(state, c, {l}))
        continue;
      if (!resolve_unmultiplied_locants(state, l, texts, f))
        throw std::runtime_error("Multiple locants without a multiplier: " + l->value);
      continue;
    }
    if (value_or(chosen, "0") != n) {
      const std::string value = l->value;
      if (!resolve_unmultiplied_locants(state, l, texts, f))
        throw std::runtime_error("Mismatch between locant and multiplier counts (" + std::to_string(n) + " and " +
                                 chosen->attribute_or("value", "") + "):" + value);
      continue;
    }
    const std::vector<PtNode*> groups = c->children_named("group");
    PtNode* g = groups.empty() ? nullptr : groups.front();
    // A primed list before the group may number the copies of a multiplied component even though
    // some multiplier happens to have the same value. That reading is tried first when the group
    // has at least two attachment points, and if nothing claims the list, normal placement
    // follows.
    if (primed(texts.back()) && g && c->index_of_child(g) > c->index_of_child(l)) {
      if (const std::string* out = g->attribute("outIDs"); out && split_at_commas(*out).size() >= 2) {
        if (resolve_unmultiplied_locants(state, l, texts, f)) continue;
      } else {
        // Counts the attachment points that inline suffixes give the group. A multiplier of 2
        // before one such suffix already makes 2, as do two separate suffixes.
        int sum = 0, pending = 1;
        for (PtNode* y = g->next_sibling(); y; y = y->next_sibling()) {
          if (y->name == "multiplier") pending = value_or(y, "1");
          else if (y->name == "suffix" && y->attribute_or("type", "") == "inline") sum += pending, pending = 1;
        }
        if (sum >= 2 && resolve_unmultiplied_locants(state, l, texts, f)) continue;
      }
    }
    if (chosen == l->next_sibling()) continue;
    std::unique_ptr<PtNode> detached = l->detach_from_parent();
    chosen->insert_before(std::move(detached));
  }
}

// Hands a lone locant to the item right after it, skipping one isotope label in between. Used
// locants leave both the tree and the list, so on return the vector holds just those that found no
// taker.
void attach_single_locants(std::vector<PtNode*>& locants) {
  for (size_t i = 0; i < locants.size();) {
    PtNode* k = locants[i];
    const std::vector<std::string> texts = split_at_commas(k->value);
    PtNode* b = k->next_sibling();
    if (texts.size() != 1 || !b) {
      ++i;
      continue;
    }
    if (b->name == "isotopeSpecification") b = b->next_sibling();
    if (!b) {
      ++i;
      continue;
    }
    const std::string& name = b->name;
    // An item that already has a locant, or is marked as multiplied, is passed over so that its
    // position is not overwritten.
    const bool takes = !b->attribute("locant") && !b->attribute("multiplied") &&
                       (name == "unsaturator" || name == "suffix" || name == "heteroatom" ||
                        name == "conjunctiveSuffixGroup" || name == "subtractivePrefix" ||
                        (name == "hydro" && !b->value.starts_with("per")));
    if (!takes) {
      ++i;
      continue;
    }
    b->set_attribute("locant", texts[0]);
    k->remove_from_parent();
    // The index stays put after the erase because the next locant has moved into this slot;
    // advancing here would skip it.
    locants.erase(locants.begin() + std::ptrdiff_t(i));
  }
}

// Gives the heteroatoms before a Hantzsch-Widman stem their locants first, then passes the rest to
// attach_single_locants. The order matters: a locant that is settled or reserved here must be out
// of ll before the second step could attach it to its neighbour.
void assign_heteroatom_and_item_locants(BuildState& state, PtNode* c) {
  std::vector<PtNode*> ll = c->children_named("locant");
  for (PtNode* g : c->children_named("group")) {
    if (g->attribute_or("subType", "") != "hantzschWidman" || ll.empty()) continue;
    std::vector<PtNode*> hetero;
    PtNode* k = nullptr;
    // Walks back from the stem over heteroatoms without a locant and inserts each at the front,
    // which restores the order of the name. The node that ends the walk must itself be a locant; a
    // multiplier in between leaves k null and the stem is skipped.
    for (PtNode* p = g->previous_sibling(); p; p = p->previous_sibling()) {
      if (p->name == "heteroatom" && !p->attribute("locant")) {
        hetero.insert(hetero.begin(), p);
        continue;
      }
      if (p->name == "locant") k = p;
      break;
    }
    if (!k) continue;
    const std::vector<std::string> texts = split_at_commas(k->value);
    if (texts.size() == 1) {
      const Frag* f = state.frag_of(g);
      // For a ring of at most 10 atoms the single locant is withheld from the neighbouring
      // heteroatom but stays in the tree for later steps. For a larger ring it remains in ll and
      // can become that heteroatom's position.
      if (f && f->atom_count() <= 10) std::erase(ll, k);
      continue;
    }
    if (texts.size() == hetero.size()) {
      // Pairs by order: "1,3" before two heteroatoms gives the first one 1 and the second one 3.
      for (size_t i = 0; i < hetero.size(); ++i) hetero[i]->set_attribute("locant", texts[i]);
      std::erase(ll, k);
      k->remove_from_parent();
    } else if (hetero.size() >= 2) {
      throw std::runtime_error("Mismatch between number of locants and Hantzsch-Widman heteroatoms");
    }
  }
  attach_single_locants(ll);
}

// Collects the locants in front of the first group, in name order. One standing directly before a
// multiplier is left out because it belongs to the multiplied item.
std::vector<PtNode*> locants_before_group(const PtNode* c) {
  std::vector<PtNode*> out;
  for (const auto& child : c->children) {
    if (child->name == "group") break;
    if (child->name != "locant") continue;
    const PtNode* next = child->next_sibling();
    if (next && next->name == "multiplier") continue;
    out.push_back(child.get());
  }
  return out;
}

// Lists, in name order, the items after l that could take a position and have none yet. Suffixes
// of nonCarboxylicAcid and chalcogenAcidStem groups are excluded, and those of an acidStem are
// accepted only as cycleformer.
std::vector<PtNode*> locant_targets(const PtNode* c, const PtNode* l) {
  std::vector<PtNode*> out;
  const int i = c->index_of_child(l);
  for (size_t j = size_t(i + 1); j < c->children.size(); ++j) {
    PtNode* x = c->children[j].get();
    if (x->name != "suffix" && x->name != "unsaturator" && x->name != "conjunctiveSuffixGroup") continue;
    if (x->attribute("locant") || x->attribute("locantID") || x->attribute("multiplied")) continue;
    // "an" places nothing: the locant of "2-propanol" and "3-pentanone" is the suffix's.
    if (x->name == "unsaturator" && x->attribute_or("value", "") == "1") continue;
    if (x->name == "suffix") {
      const PtNode* g = x->previous_sibling_named("group");
      const std::string type = g ? g->attribute_or("type", "") : "";
      if (type == "nonCarboxylicAcid" || type == "chalcogenAcidStem") continue;
      if (type == "acidStem" && x->attribute_or("subType", "") != "cycleformer") continue;
    }
    out.push_back(x);
  }
  return out;
}

// True when c is the sole, unmultiplied substituent of a two-part word whose root is a plain group
// with interchangeable atoms. A locant would then say nothing about the root. Further items in the
// root, such as a suffix or a double bond, make the answer false because they could set its atoms
// apart.
bool root_has_equivalent_atoms(BuildState& state, const PtNode* c) {
  const PtNode* w = c->parent;
  if (c->name != "substituent" || !w || w->name != "word" || w->children.size() != 2 || w->children[0].get() != c)
    return false;
  if (!c->children_named("multiplier").empty()) return false;
  const PtNode* r = w->children[1].get();
  if (r->name != "root" || r->children.empty()) return false;
  for (const auto& x : r->children)
    if (x->name != "group" && x->name != "hyphen" && !(x->name == "unsaturator" && x->attribute_or("value", "") == "1"))
      return false;
  const std::vector<PtNode*> groups = r->children_named("group");
  const Frag* f = groups.empty() ? nullptr : state.frag_of(groups.front());
  return f && atoms_equivalent_for_substitution(*f, f->live_atom_list());
}

// "2-naphthylacetic acid", "1-fluorenylmethanol": the acetyl carbon or the one
// carbon of a methane parent is the only place the aryl can go, so a front locant
// would be idle on the parent; on a ring stem whose atoms differ it says where the
// ring is attached.
bool front_locant_belongs_to_ring_stem(BuildState& state, const PtNode* c, const PtNode* g, const Frag& u) {
  if (c->name != "substituent" || g->attribute_or("type", "") != "ring") return false;
  if (atoms_equivalent_for_substitution(u, u.live_atom_list())) return false;
  const PtNode* r = c->next_sibling();
  if (!r || r->name != "root") return false;
  const std::vector<PtNode*> groups = r->children_named("group");
  if (groups.empty()) return false;
  const std::string type = groups.front()->attribute_or("type", "");
  const Frag* parent = state.frag_of(groups.front());
  if (type == "chain") return parent && parent->atom_count() == 1;
  return type == "acidStem" && parent && parent->atom_count() == 2;
}

// Moves the last locant in front of the first group onto the suffixes or unsaturators behind it,
// as in "2-propanol", where "an" is skipped and "ol" receives 2. Each early return leaves the
// locant where it is, still available to other steps. Nothing is written until all the checks have
// passed.
void assign_locants_before_group(BuildState& state, PtNode* c) {
  const std::vector<PtNode*> ll = locants_before_group(c);
  if (ll.empty()) return;
  const std::vector<PtNode*> groups = c->children_named("group");
  if (groups.empty()) return;
  PtNode* g = groups.front();
  PtNode* l = ll.back();
  const std::vector<std::string> texts = split_at_commas(l->value);
  if (texts.empty()) return;
  // A group that adds its own atoms takes its front locants for them ("4-anisoyl
  // chloride"); one left over by it is the parent's ("4-anisoylmorpholine"), never
  // the place of the suffix.
  if (texts.size() == 1 && g->attribute("frontLocantsExpected") && !g->attribute("addGroup")) {
    const std::vector<std::string> expected = split_at_commas(*g->attribute("frontLocantsExpected"));
    if (std::find(expected.begin(), expected.end(), texts[0]) != expected.end()) {
      PtNode* x = g->next_sibling();
      if (x && x->name == "suffix" && !x->attribute("locant")) {
        x->set_attribute("locant", texts[0]);
        l->remove_from_parent();
        return;
      }
    }
  }
  const std::string type = l->attribute_or("type", "");
  // In ester names a front locant can concern another word. Under multiEster, a word made of one
  // substituent with a single locant keeps it unless it is of type orthoMetaPara. Under ester, the
  // sole locant of a one-part "full" word stays when the name has three or more words.
  bool allowed = true;
  if (state.word_rule == "multiEster" && type != "addedHydrogenLocant") {
    const PtNode* w = c->parent;
    if (w && w->name == "word" && w->attribute_or("type", "") == "substituent" && w->children.size() == 1 &&
        texts.size() == 1)
      allowed = type == "orthoMetaPara";
  } else if (state.word_rule == "ester" && type != "addedHydrogenLocant" && type != "orthoMetaPara") {
    const PtNode* w = c->parent;
    if (c->name == "root" && w && w->name == "word" && w->attribute_or("type", "") == "full" && w->children.size() == 1 &&
        w->parent && w->parent->children_named("word").size() >= 3 && ll.size() == 1)
      allowed = false;
  }
  const Frag* u = state.frag_of(g);
  if (!u || u->atom_count() <= 1 || !allowed) return;
  const std::vector<PtNode*> t = locant_targets(c, l);
  // A later component also has this position, so the locant is ambiguous. It comes to this group
  // only if the root's atoms are all alike and the first target has no default position, or if the
  // ring stem rule claims it.
  if (type != "addedHydrogenLocant" && ll.size() == 1 && !g->attribute("isAMultiRadical") && texts.size() == 1 &&
      later_component_has_locant(state, c, texts[0]) && !l->previous_sibling_named("locant")) {
    if (t.empty()) return;
    const bool settled = !t.front()->attribute("defaultLocantID") && root_has_equivalent_atoms(state, c);
    if (!settled && !front_locant_belongs_to_ring_stem(state, c, g, *u)) return;
  }
  // On a substituent whose atoms are all alike ("4-phenyl" before a phenacyl, which
  // has no locant 4) the locant cannot say where the substituent is attached: it was
  // meant for the parent, which lacks it, so it stays there to be refused.
  if (c->name == "substituent" && ll.size() == 1 && texts.size() == 1 && type != "addedHydrogenLocant" &&
      atoms_equivalent_for_substitution(*u, u->live_atom_list()) && !later_component_has_locant(state, c, texts[0]))
    return;
  // Too few targets, or one locant the fragment lacks, rejects the whole list, so a partial
  // assignment cannot occur. Fewer locants than targets is accepted: they go to the first targets
  // in order and the rest stay without a position.
  if (texts.size() > t.size()) return;
  for (const std::string& text : texts)
    if (u->atom_position_by_locant(text) < 0) return;
  for (size_t i = 0; i < texts.size(); ++i) t[i]->set_attribute("locant", texts[i]);
  l->remove_from_parent();
}

}  // namespace quorvane::naming
