// Group tokens whose meaning the token tables alone cannot say: azo linkers, phospho
// on biochemicals, acid words, chalcogen phenols, chromene, methylenedioxy, glycols,
// anthrones, open-chain sugars, inorganic anions, thiopyruvic and amino acids.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Both helpers accept a null node, so the rules below can pass a sibling straight in without
// testing it first.
bool is(const PtNode* n, std::string_view name) { return n && n->name == name; }
std::string attr(const PtNode* n, std::string_view a) { return n ? n->attribute_or(a, "") : std::string(); }
bool one_of(const std::string& t, std::initializer_list<std::string_view> list) {
  for (std::string_view s : list)
    if (t == s) return true;
  return false;
}

// Doubles the parent that follows, as in azobenzene, where one written benzene stands for two: a
// multiplier of 2 becomes the first child of the root.
void azo_linker(PtNode* g) {
  PtNode* c = g->parent;
  if (!c) return;
  PtNode* r = c->next_sibling_skipping({"hyphen"});
  // The root is looked for one level up only when the component has no other sibling than hyphens
  // after it and none at all before it.
  if (!r && !c->previous_sibling() && c->parent) r = c->parent->next_sibling_skipping({"hyphen"});
  if (!is(r, "root")) return;
  // A root that already has a multiplier is left alone, as is one with a suffix, so the doubling
  // is never applied twice.
  if (!r->children.empty() && r->children.front()->name == "multiplier") return;
  if (!r->children_named("suffix").empty()) return;
  auto m = make_node("multiplier");
  m->set_attribute("value", "2");
  r->insert_child(0, std::move(m));
  PtNode* before = preceding_element_unbounded(g);
  if (before && before->name != "hyphen") before->insert_after(make_node("hyphen"));
}

void phospho(PtNode* g) {
  PtNode* rule = enclosing_word_rule(g);
  if (!rule) return;
  // Every group under the word rule is looked at, before or after the phospho, and the first
  // biochemical partner decides. Without one the group keeps the value it came with.
  for (PtNode* d : rule->descendants_named("group")) {
    const std::string sub = attr(d, "subType");
    const std::string type = attr(d, "type");
    if (sub == "biochemical" || type == "carbohydrate" || type == "aminoAcid" ||
        (sub == "ylForAcyl" && (d->value == "glycol" || d->value == "diglycol")) ||
        (sub == "ylForYl" && d->value == "glycer")) {
      g->set_attribute("value", "-P(=O)(O)O");
      g->set_attribute("usableAsAJoiner", "yes");
      return;
    }
  }
}

// Appends "dioxy" when the next substituent begins "di", "oxy" and takes its tokens.
void merge_dioxy_substituent(PtNode* g, PtNode* s, const char* smiles, const char* out_ids) {
  // The first two children must be exactly "di" and "oxy"; otherwise neither the group nor the
  // substituent is touched.
  if (s->children.size() < 2 || s->children[0]->value != "di" || s->children[1]->value != "oxy") return;
  g->value += "dioxy";
  g->set_attribute("value", smiles);
  g->set_attribute("outIDs", out_ids);
  g->set_attribute("subType", "epoxyLike");
  g->set_attribute("labels", "none");
  PtNode* after = g;
  // Detaching index 2 again and again takes the tokens in order, and moving the insertion point
  // along keeps that order behind the group. "di" and "oxy" stay behind and vanish with the
  // substituent.
  while (s->children.size() > 2) {
    after->insert_after(s->detach_child(2));
    after = after->next_sibling();
  }
  s->remove_from_parent();
}

bool is_glycol_word(PtNode* g) {
  PtNode* rule = enclosing_word_rule(g);
  return rule && attr(rule, "wordRule") == "glycol";
}

void chalcogen_phenol(PtNode* g, const std::string& t) {
  PtNode* n = g->next_sibling();
  // A final "e", or a locant between stem and suffix as in thiophen-2-ol, ends the test here,
  // because the ring reading is then plain. What is left is the run-together form, such as
  // thiophenol.
  if (attr(g, "subsequentUnsemanticToken") == "e" || !is(n, "suffix") || n->value.size() <= 1 ||
      !n->value.starts_with("ol"))
    return;
  PtNode* p = g->previous_sibling();
  // One single locant in front also keeps the ring reading; a list with a comma, or no locant,
  // goes on to the error.
  if (is(p, "locant") && p->value.find(',') == std::string::npos) return;
  throw std::runtime_error(t + "ol has been incorrectly interpreted as " + t +
                           ", ol instead of phenol with the oxgen replaced");
}

void chromene(PtNode* g) {
  PtNode* p = g->previous_sibling();
  PtNode* n = g->next_sibling();
  // The rule needs exactly the locant 2 or 3 in front and nothing but a locant behind. The ring is
  // then written with its three carbons next to the oxygen chain saturated, and the double bond is
  // left to the addBond attribute.
  if (!is(p, "locant") || (p->value != "2" && p->value != "3")) return;
  if (n && n->name != "locant") return;
  g->set_attribute("value", "O1CCCc2ccccc12");
  g->set_attribute("addBond", "2 locant required");
  g->set_attribute("frontLocantsExpected", "2,3");
}

void methylenedioxy(PtNode* g) {
  PtNode* s = g->parent ? g->parent->next_sibling() : nullptr;
  // A multiplier in front, or a token after the methylene in its own component, blocks the merge.
  // In "C(O)O" the carbon is atom 1, so the attachment points 2 and 3 are the two oxygens.
  if (is(s, "substituent") && !g->next_sibling() && !is(g->previous_sibling(), "multiplier"))
    merge_dioxy_substituent(g, s, "C(O)O", "2,3");
}

void polypropylene_glycol(PtNode* g) {
  PtNode* m = g->previous_sibling();
  if (!is(m, "multiplier")) return;
  const int n = int_attribute(*m, "value");
  if (g->parent->next_sibling() || !is_glycol_word(g)) return;
  // The first unit has 3 atoms and each further one adds 4. For n = 2 the value is CCCOC(C)C,
  // whose attachment points are atoms 2 and 4 * 2 - 1 = 7, the far chain end rather than the
  // methyl branch.
  g->set_attribute("value", "CCC" + repeat_text("OC(C)C", n - 1));
  g->set_attribute("outIDs", "2," + std::to_string(4 * n - 1));
  g->set_attribute("labels", "none");
  // The count is now built into the chain, so the multiplier must not remain to multiply the group
  // once more.
  m->remove_from_parent();
}

void anthrone_ketone(PtNode* g, const std::string& t) {
  PtNode* p = g->previous_sibling();
  // A locant written in front means that the name gives its own positions, so none are supplied.
  if (is(p, "locant")) return;
  PtNode* n = g->next_sibling();
  if (!n) return;
  if (attr(n, "value") == "one") {
    // Both nodes go directly before the suffix, one after the other, which gives the order added
    // hydrogen 10, locant 9, "one": anthrone is read as 10H-anthracen-9-one.
    auto h = make_node("addedHydrogen");
    h->set_attribute("locant", "10");
    n->insert_before(std::move(h));
    n->insert_before(make_node("locant", "9"));
  } else if (n->name == "suffix" && one_of(t, {"xanth", "thioxanth", "selenoxanth", "telluroxanth"}) &&
             one_of(attr(n, "value"), {"ic", "ate"})) {
    throw std::runtime_error(t + n->value + " is not a derivative of xanthene");
  }
}

void open_chain_carbohydrate(PtNode* g, const std::string& t) {
  PtNode* p = g->previous_sibling();
  // With a locant in front, keto is left as an ordinary substituent, whereas aldehydo is always
  // bound to a sugar.
  if (is(p, "locant") && t != "aldehydo") return;
  PtNode* c = g->parent;
  PtNode* a = c->next_sibling();
  PtNode* k = a;
  PtNode* h = nullptr;
  // The sugar need not be in the next component: the search runs over the later siblings and stops
  // at the first whose leading group is a carbohydrate.
  for (; k; k = k->next_sibling()) {
    std::vector<PtNode*> groups = k->children_named("group");
    if (!groups.empty() && attr(groups.front(), "type") == "carbohydrate") {
      h = groups.front();
      break;
    }
  }
  if (!h) {
    if (t == "aldehydo") throw std::runtime_error("aldehydo is only a valid prefix when it precedes a carbohydrate!");
    return;
  }
  // An open chain has no ring size, no glycosyl bond and no anomeric centre, so any of the three
  // contradicts the prefix and the name is refused.
  if (!k->children_named("carbohydrateRingSize").empty())
    throw std::runtime_error("Carbohydrate has a specified ring size but " + t + " indicates the open chain form!");
  for (PtNode* s : k->children_named("suffix"))
    if (attr(s, "value") == "yl")
      throw std::runtime_error("Carbohydrate appears to be a glycosyl, but " + t + " indicates the open chain form!");
  PtNode* before_h = h->previous_sibling_skipping({"stereoChemistry"});
  if (is(before_h, "locant") && one_of(before_h->value, {"alpha", "beta", "alpha,beta", "beta,alpha"}))
    throw std::runtime_error("Carbohydrate has alpha/beta anomeric form but " + t +
                             " indicates the open chain form!");
  g->remove_from_parent();
  // Going backwards and inserting at the front keeps the remaining tokens in order. They move to
  // the next component, which exists because a sugar was found at or after it; hyphens are dropped
  // together with the emptied component.
  for (int i = int(c->children.size()) - 1; i >= 0; --i)
    if (c->children[size_t(i)]->name != "hyphen") a->insert_child(0, c->detach_child(size_t(i)));
  c->remove_from_parent();
  // A sugar whose own value is the ring form carries its open chain in additionalValue, which
  // replaces the value here. Other sugars keep the value they have.
  if (attr(h, "subType") == "ring") {
    const std::string* alt = h->attribute("additionalValue");
    if (!alt)
      throw std::runtime_error(h->value + " can only describe the cyclic form but " + t +
                               " indicates the open chain form!");
    h->set_attribute("value", *alt);
  }
}

// Complex anions of a central atom and one kind of ligand, as their salts and acids
// are named: the ligand count is written ("tetrachloroaurate") or, for the long-used
// names, implied ("chloroauric acid" is HAuCl4, "chloroplatinite" [PtCl4]2-). Only
// counts whose anion has one sure charge are listed: hexachloroiridate is Ir(III) or
// Ir(IV), and tetrachloroferrate Fe(II) or Fe(III), so they are refused.
struct ComplexAnion {
  const char* stem;
  // The ligand is spelled in the long form that ligand_name returns ("chloro", not "chlor"), and
  // is empty in rows that give the whole anion.
  const char* ligand;
  int written;   // the multiplier written, 0 for none
  char suffix;   // 'a' the -ate and -ic acid, 'i' the -ite and -ous acid
  const char* element;
  int count;     // ligands on the central atom
  // The charge is stored as a magnitude: 2 stands for the 2- of [PtCl4]2-. complex_anion writes
  // the minus sign and adds the same number of protons for the acid.
  int charge;    // the anion's charge, negative
  // Rows with this field set are tried only when no substituent precedes the stem; in the other
  // rows it stays null.
  const char* anion = nullptr;  // the whole anion, for a stem that implies its ligands
};

constexpr ComplexAnion kComplexAnions[] = {
    {"aur", "chloro", 4, 'a', "Au", 4, 1},      {"aur", "chloro", 0, 'a', "Au", 4, 1},
    {"aur", "bromo", 4, 'a', "Au", 4, 1},       {"aur", "cyano", 2, 'a', "Au", 2, 1},
    {"aur", "cyano", 4, 'a', "Au", 4, 1},       {"platin", "chloro", 6, 'a', "Pt", 6, 2},
    {"platin", "chloro", 0, 'a', "Pt", 6, 2},   {"platin", "chloro", 4, 'a', "Pt", 4, 2},
    {"platin", "chloro", 0, 'i', "Pt", 4, 2},   {"platin", "bromo", 6, 'a', "Pt", 6, 2},
    {"platin", "bromo", 4, 'a', "Pt", 4, 2},    {"platin", "cyano", 4, 'a', "Pt", 4, 2},
    {"pallad", "chloro", 4, 'a', "Pd", 4, 2},   {"pallad", "chloro", 6, 'a', "Pd", 6, 2},
    {"pallad", "bromo", 4, 'a', "Pd", 4, 2},    {"rhod", "chloro", 6, 'a', "Rh", 6, 3},
    {"mercur", "iodo", 4, 'a', "Hg", 4, 2},     {"mercur", "chloro", 4, 'a', "Hg", 4, 2},
    {"mercur", "bromo", 4, 'a', "Hg", 4, 2},    {"cupr", "chloro", 4, 'a', "Cu", 4, 2},
    {"cupr", "bromo", 4, 'a', "Cu", 4, 2},      {"argent", "cyano", 2, 'a', "Ag", 2, 1},
    {"cobalt", "nitro", 6, 'a', "Co", 6, 3},    {"cobalt", "cyano", 6, 'a', "Co", 6, 3},
    {"cobalt", "chloro", 4, 'a', "Co", 4, 2},   {"stann", "chloro", 6, 'a', "Sn", 6, 2},
    {"stann", "chloro", 0, 'a', "Sn", 6, 2},    {"stann", "fluoro", 6, 'a', "Sn", 6, 2},
    {"stann", "bromo", 6, 'a', "Sn", 6, 2},     {"plumb", "chloro", 6, 'a', "Pb", 6, 2},
    {"titan", "fluoro", 6, 'a', "Ti", 6, 2},    {"titan", "fluoro", 0, 'a', "Ti", 6, 2},
    {"titan", "chloro", 6, 'a', "Ti", 6, 2},    {"german", "fluoro", 6, 'a', "Ge", 6, 2},
    {"german", "fluoro", 0, 'a', "Ge", 6, 2},   {"german", "chloro", 6, 'a', "Ge", 6, 2},
    {"zinc", "chloro", 4, 'a', "Zn", 4, 2},     {"zinc", "bromo", 4, 'a', "Zn", 4, 2},
    {"zinc", "cyano", 4, 'a', "Zn", 4, 2},      {"beryll", "fluoro", 4, 'a', "Be", 4, 2},
    {"beryll", "fluoro", 0, 'a', "Be", 4, 2},   {"nickel", "chloro", 4, 'a', "Ni", 4, 2},
    {"nickel", "cyano", 4, 'a', "Ni", 4, 2},    {"osm", "chloro", 6, 'a', "Os", 6, 2},
    {"osm", "bromo", 6, 'a', "Os", 6, 2},       {"alumin", "chloro", 4, 'a', "Al", 4, 1},
    {"alumin", "bromo", 4, 'a', "Al", 4, 1},    {"alumin", "fluoro", 6, 'a', "Al", 6, 3},
    {"zircon", "fluoro", 6, 'a', "Zr", 6, 2},   {"zircon", "fluoro", 0, 'a', "Zr", 6, 2},
    {"zircon", "chloro", 6, 'a', "Zr", 6, 2},   {"cadm", "chloro", 4, 'a', "Cd", 4, 2},
    {"cadm", "iodo", 4, 'a', "Cd", 4, 2},       {"cadm", "cyano", 4, 'a', "Cd", 4, 2},
    {"thall", "chloro", 4, 'a', "Tl", 4, 1},
    {"fluobor", "", 0, 'a', "B", 4, 1, "F[B-](F)(F)F"},
    {"fluosilic", "", 0, 'a', "Si", 6, 2, "F[Si-2](F)(F)(F)(F)F"},
    {"cobaltinitr", "", 0, 'i', "Co", 6, 3,
     "[O-][N+](=O)[Co-3]([N+]([O-])=O)([N+]([O-])=O)([N+]([O-])=O)([N+]([O-])=O)[N+]([O-])=O"},
    // Sodium hydrosulfite is the dithionite; hydrosulfuric acid is hydrogen sulfide.
    {"hydrosulf", "", 0, 'i', "S", 2, 2, "[O-]S(=O)S(=O)[O-]"},
};

bool halo_or_pseudohalo(const std::string& v) {
  return one_of(v, {"fluoro", "fluor", "chloro", "chlor", "bromo", "brom", "iodo", "iod", "cyano", "nitro"});
}

std::string ligand_name(const std::string& v) {
  return one_of(v, {"fluor", "chlor", "brom", "iod"}) ? v + "o" : v;
}

// What follows the node inside its own word: a hydrate or "acid" word after it is no
// part of the anion.
bool followed_in_word(const PtNode* node) {
  // The climb ends at the word element, so a separate word after this one does not count, while a
  // sibling of any enclosing element inside the word does.
  for (const PtNode* cur = node; cur && cur->name != "word"; cur = cur->parent)
    if (cur->next_sibling()) return true;
  return false;
}

// The stem becomes the whole anion; its suffix (when there is one) is spent.
void set_inorganic_anion_value(PtNode* g, PtNode* suffix, const std::string& value) {
  g->set_attribute("value", value);
  g->set_attribute("type", "simpleGroup");
  g->set_attribute("subType", "simpleGroup");
  // These attributes described the former stem. Functional ids in particular count atoms of the
  // old value and would point at the wrong atoms of the new one.
  g->remove_attribute("usableAsAJoiner");
  g->remove_attribute("acceptsAdditiveBonds");
  g->remove_attribute("functionalIDs");
  if (suffix) suffix->remove_from_parent();
}

// Rewrites the stem before "ate", "ite" or "ic"/"ous" acid into the complex anion its
// ligand prefix names; a ligand prefix no row gives is refused rather than read as a
// substituted oxoacid (fluorotitanic acid is H2TiF6, not TiO(OH)F).
void complex_anion(PtNode* g, const std::string& t) {
  PtNode* x = g->next_sibling();
  // Stems marked complexAnionCentre name no anion without their ligands; the others
  // keep their oxoacid reading.
  const bool only = g->attribute("complexAnionCentre") != nullptr;
  // Without a suffix the stem is the element's own name ("nickel", "cobalt").
  if (!is(x, "suffix")) return;
  // An infix, children of the suffix or anything later in the word rules out the plain anion. A
  // stem that has no other reading is refused; the others return unchanged.
  if (x->attribute("infix") || !x->children.empty() || followed_in_word(x)) {
    if (only) throw std::runtime_error(t + " is read only as a complex anion with its ligands");
    return;
  }
  const std::string v = attr(x, "value");
  const bool acid = v == "ic" || v == "ous";
  // The acid and its anion share a letter, so one row serves chloroauric acid and chloroaurate
  // alike. Any other suffix gives a zero character, which matches no row.
  const char suffix = (v == "ic" || v == "ate") ? 'a' : (v == "ous" || v == "ite") ? 'i' : '\0';
  PtNode* p = g->parent ? g->parent->previous_sibling() : nullptr;
  const bool prefixed = p && p->name == "substituent" && !p->children.empty();
  int written = 0;
  std::string ligand;
  // Only two shapes are read as ligands: a lone group, with the count left at 0 for "implied", and
  // a multiplier with one group, as in "tetra" + "chloro". Anything longer leaves the ligand
  // empty.
  if (prefixed && p->children.size() == 1 && p->children[0]->name == "group") {
    ligand = p->children[0]->value;
  } else if (prefixed && p->children.size() == 2 && p->children[0]->name == "multiplier" &&
             p->children[1]->name == "group") {
    written = int_attribute(*p->children[0], "value");
    ligand = p->children[1]->value;
  }
  if (!prefixed)
    for (const ComplexAnion& c : kComplexAnions)
      if (c.anion && t == c.stem && suffix == c.suffix) {
        // Fluosilicic acid takes this path: its anion has charge 2, so ".[H+]" is appended twice,
        // while the fluosilicate gets the bare anion.
        std::string value = c.anion;
        if (acid)
          for (int i = 0; i < c.charge; ++i) value += ".[H+]";
        set_inorganic_anion_value(g, x, value);
        return;
      }
  if (ligand.empty() || !halo_or_pseudohalo(ligand)) {
    // The error is for stems that exist only as complex anions and for prefixes that end in a
    // halogen, cyano or nitro group. Other prefixes, an alkyl for instance, leave the oxoacid
    // reading in place.
    if (only || (prefixed && p->children.back()->name == "group" &&
                 halo_or_pseudohalo(p->children.back()->value)))
      throw std::runtime_error(t + " with these prefixes names no complex anion we read");
    return;
  }
  ligand = ligand_name(ligand);
  const ComplexAnion* row = nullptr;
  for (const ComplexAnion& c : kComplexAnions)
    if (t == c.stem && ligand == c.ligand && written == c.written && suffix == c.suffix) row = &c;
  if (!row) throw std::runtime_error(t + " with these ligands names no complex anion we read");
  const std::string charge = "-" + (row->charge > 1 ? std::to_string(row->charge) : std::string());
  std::string value;
  if (written) {
    // With a written count the stem becomes only the central atom, and the prefix stays in the
    // tree to supply the ligands: tetrachloroaurate gives [Au|4-], and tetrachloroplatinate gives
    // [Pt|4-2].
    value = "[" + std::string(row->element) + "|" + std::to_string(row->count) + charge + "]";
  } else {
    const std::string atom = ligand == "fluoro" ? "F" : ligand == "chloro" ? "Cl" : ligand == "bromo" ? "Br" : "I";
    // With an implied count the ligands go into the value and the prefix is removed, or they would
    // be added twice. Chloroauric acid gives one Cl before the atom and three after it:
    // Cl[Au-](Cl)(Cl)(Cl), followed by one [H+].
    value = atom + "[" + row->element + charge + "]";
    for (int i = 1; i < row->count; ++i) value += "(" + atom + ")";
    p->remove_from_parent();
  }
  if (acid)
    for (int i = 0; i < row->charge; ++i) value += ".[H+]";
  set_inorganic_anion_value(g, x, value);
}

void inorganic_anion(PtNode* g, const std::string& t) {
  bool acid = false;
  PtNode* x = nullptr;
  // The name comes in three spellings: "acid" inside the token, "ate" or "at" inside the token, or
  // a bare stem with a separate suffix. Only the last sets x, so only there is a suffix removed
  // later.
  if (t.ends_with("acid")) {
    if (following_element(g)) return;
    acid = true;
  } else if (t.ends_with("ate") || t.ends_with("at")) {
    if (following_element(g)) return;
  } else {
    x = g->next_sibling();
    if (!is(x, "suffix") || x->attribute("infix") || following_element(x)) return;
    const std::string v = attr(x, "value");
    if (v == "ic") acid = true;
    else if (v != "ate") return;
  }
  PtNode* p = g->parent ? g->parent->previous_sibling() : nullptr;
  // Without a prefix there are no ligands, and the group keeps its ordinary oxoacid meaning.
  // Unlike complex_anion, this rule accepts a bracketed prefix too.
  if (!p || (p->name != "substituent" && p->name != "bracket") || p->children.empty()) return;
  auto pick = [&](const char* acid_form, const char* plain_form) { return std::string(acid ? acid_form : plain_form); };
  std::string value;
  const PtNode* first = p->children.front().get();
  // A lone fluoro implies the full set of ligands: fluoroboric acid is read as BF4- with a proton.
  // The fluorines are written into the value, so the prefix goes. Phosphorus and arsenic have no
  // case here, and a fluorophosphate stays a substituted phosphate.
  if (p->children.size() == 1 && first->name == "group" && (first->value == "fluoro" || first->value == "fluor")) {
    if (t == "bor") value = pick("F[B-](F)(F)F.[H+]", "F[B-](F)(F)F");
    else if (t == "antimon") value = pick("F[Sb-](F)(F)(F)(F)F.[H+]", "F[Sb-](F)(F)(F)(F)F");
    else if (t.starts_with("silicic") || t.starts_with("silicat"))
      value = pick("F[Si|6-2](F)(F)(F)(F)F.[H+].[H+]", "F[Si|6-2](F)(F)(F)(F)F");
    else return;
    p->remove_from_parent();
  } else {
    if (first->name != "multiplier") return;
    const std::string m = attr(first, "value");
    // Here the prefix stays and brings its own ligands, so the value is just the charged atom.
    // Boron needs four: either "tetra", or "tri" with another component in front of it to give the
    // fourth, as in phenyltrifluoroborate.
    if (t == "bor" && (m == "4" || (m == "3" && p->previous_sibling()))) value = pick("[B-].[H+]", "[B-]");
    else if (t == "antimon" && m == "6") value = pick("[Sb-].[H+]", "[Sb-]");
    else if (t == "arsen" && m == "6") value = pick("[As-].[H+]", "[As-]");
    else if (t.starts_with("phosph") && m == "6") value = pick("[P-].[H+]", "[P-]");
    else if (t.starts_with("silic") && m == "6") value = pick("[Si|6-2].[H+].[H+]", "[Si|6-2]");
    else return;
  }
  set_inorganic_anion_value(g, x, value);
}

void thiopyruvic(PtNode* g) {
  PtNode* c = g->parent;
  PtNode* q = c ? c->previous_sibling() : nullptr;
  // Something must stand before the component that holds the thio; otherwise there is nothing for
  // the sulfur to link to.
  if (!q || !q->previous_sibling()) return;
  std::vector<PtNode*> groups = q->children_named("group");
  if (groups.empty()) return;
  PtNode* first = groups.front();
  // is_linking_chalcogen_prefix accepts a chalcogen only when a hyphen follows it. Adding the
  // hyphen lets the thio join the preceding group to the acid instead of replacing one of the
  // acid's oxygens.
  if (one_of(first->value, {"thio", "seleno", "telluro"}) && q->children.back().get() == first)
    first->insert_after(make_node("hyphen"));
}

void amino_acid_ending_in_ic(PtNode* g) {
  const std::string applies = attr(g, "suffixAppliesTo");
  PtNode* n = g->next_sibling();
  // One comma means two positions for the suffix, that is a diacid such as glutamic acid. Its "yl"
  // uses one acid group, and the additional value "ic" keeps the other as an acid, unless a value
  // is already set.
  if (std::count(applies.begin(), applies.end(), ',') == 1 && n && attr(n, "value") == "yl" &&
      !n->attribute("additionalValue"))
    n->set_attribute("additionalValue", "ic");
}

// Our amino-acid stems carry the acid carbon bare for the suffix to complete; an
// "ine" (or "an") that ends the name (glycine, N-acetylglycine, tryptophan) is the
// acid itself.
void amino_acid_ending_in_ine(PtNode* g) {
  PtNode* n = g->next_sibling();
  // Any token after the "ine" means that the name goes on and says itself what becomes of the acid
  // carbon, so nothing is added.
  if (!is(n, "ine") || n->next_sibling()) return;
  auto acid = make_node("suffix");
  acid->set_attribute("type", "root");
  acid->set_attribute("value", "ic");
  n->insert_after(std::move(acid));
}

// "asparagic acid" is aspartic acid; plain "asparagine" ends in "ine" like the others.
void aspartic_acid(PtNode* g) {
  PtNode* n = g->next_sibling();
  // The new value has the side-chain acid complete and leaves only the last carbon bare, which the
  // following "ic acid" then fills.
  if (is(n, "ine") && is(n->next_sibling(), "suffix") && n->next_sibling()->value == "ic acid")
    g->set_attribute("value", "N[C@@H](CC(O)=O)C");
  else
    amino_acid_ending_in_ine(g);
}

void polyethylene(PtNode* g) {
  PtNode* m = g->previous_sibling();
  PtNode* c = g->parent;
  if (is(m, "multiplier")) {
    const int n = int_attribute(*m, "value");
    if (!c->next_sibling() && is_glycol_word(g)) {
      // The first unit has 2 atoms and each further one adds 3. For diethylene glycol the value is
      // CCOCC, with attachment points 1 and 3 * 2 - 1 = 5, the two chain ends.
      g->set_attribute("outIDs", "1," + std::to_string(3 * n - 1));
      g->set_attribute("value", "CC" + repeat_text("OCC", n - 1));
      m->remove_from_parent();
      g->set_attribute("labels", "numeric");
      return;
    }
    PtNode* r = c->next_sibling();
    if (is(r, "root") && r->children.size() == 2 && r->children[0]->name == "multiplier" &&
        (r->children[1]->value == "amine" || r->children[1]->value == "amin")) {
      // A chain of n ethylenes has n + 1 nitrogens, so diethylenetriamine passes with 2 and 3 and
      // becomes NCCNCCN; any other pair of counts is refused.
      if (int_attribute(*r->children[0], "value") != n + 1) throw std::runtime_error("Invalid polyethylene amine!");
      g->remove_attribute("outIDs");
      g->set_attribute("value", repeat_text("NCC", n) + "N");
      m->remove_from_parent();
      r->remove_from_parent();
      // The amine's root has been removed and its nitrogens are now in this chain, so this
      // component takes over as the root. It no longer needs attachment points, which is why
      // outIDs was dropped.
      c->name = "root";
      g->set_attribute("labels", "numeric");
    }
    return;
  }
  PtNode* s = c->next_sibling();
  // This is reached only without a multiplier. In "C(O)CO" the oxygens are atoms 2 and 4, hence
  // the attachment points.
  if (is(s, "substituent") && !g->next_sibling()) merge_dioxy_substituent(g, s, "C(O)CO", "2,4");
}

}  // namespace

void apply_special_group_rules(PtNode* g) {
  // The name is copied because a rule may change g->value, as the dioxy merge does by lengthening
  // it, while the tests below must go on seeing the written name.
  const std::string t = g->value;
  if (one_of(t, {"azo", "azoxy", "nno-azoxy", "non-azoxy", "onn-azoxy", "diazoamino", "hydrazo"})) azo_linker(g);
  if (t == "phospho") phospho(g);
  // A group with functional ids whose name ends in "ic" or "ous" is an acid stem and cannot end
  // the name by itself. The check comes before the anion rules, which may remove those ids.
  if (g->attribute("functionalIDs") && (t.ends_with("ic") || t.ends_with("ous")) && !following_element(g))
    throw std::runtime_error("\"acid\" not found after " + t);
  const std::string type = attr(g, "type");
  // From here on at most one rule applies, and the order matters: a name listed for
  // inorganic_anion never reaches complex_anion, even if it carries the complexAnionCentre mark.
  if (one_of(t, {"thiophen", "selenophen", "tellurophen"})) chalcogen_phenol(g, t);
  else if (t == "chromen") chromene(g);
  else if (t == "methylene" || t == "methylen") methylenedioxy(g);
  else if (t == "propylene" || t == "propylen") polypropylene_glycol(g);
  else if (one_of(t, {"anthr", "anthran", "phenanthr", "acrid", "xanth", "thioxanth", "selenoxanth", "telluroxanth",
                      "xanthen"}))
    anthrone_ketone(g, t);
  else if ((t == "keto" || t == "aldehydo") && attr(g, "subType") == "simpleSubstituent") open_chain_carbohydrate(g, t);
  else if (one_of(t, {"bor", "antimon", "arsen", "phosphor", "phosphate", "phosphat", "silicicacid", "silicic acid",
                      "silicate", "silicat"}))
    inorganic_anion(g, t);
  else if (g->attribute("complexAnionCentre") || one_of(t, {"stann", "plumb", "titan", "german", "zinc", "beryll"}))
    complex_anion(g, t);
  else if (t == "pyruv") thiopyruvic(g);
  else if (type == "aminoAcid" && attr(g, "subType") == "endInIc") amino_acid_ending_in_ic(g);
  else if (type == "aminoAcid" && t == "asparag") aspartic_acid(g);
  else if (type == "aminoAcid" && (attr(g, "subType") == "endInIne" || attr(g, "subType") == "endInAn"))
    amino_acid_ending_in_ine(g);
  else if (t == "ethylene" || t == "ethylen") polyethylene(g);
}

}  // namespace quorvane::naming
