/*
 * Builds the name of a substituent that is attached through a heteroatom, such as an amino, oxy or
 * sulfonyl prefix. The dispatcher name_heteroatom_centred_prefix picks a routine by element; that
 * routine sorts the neighbours of the centre into those its own word covers and those that need
 * names. The latter go back to the caller's SubstituentNamer, with the excluded set enlarged by
 * the atoms already accounted for, so that the naming moves outward and does not return. An empty
 * string means the prefix is declined, and it is passed up instead of a name that would leave
 * atoms out. The small helpers decide where parentheses stay, since a further ending may be added
 * to the text.
 */
#include "naming/oc/groups/heteroatom_prefixes.h"

#include <algorithm>
#include <deque>
#include <map>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/groups/consumed_oxygens.h"
#include "naming/oc/groups/element_centred_prefixes.h"
#include "naming/oc/groups/heteroatom_substituent_document.h"

namespace quorvane::naming::oc {
namespace {

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A negative attachment means that there is none; order 0 then matches neither the ylidene nor the
// triple-bond cases of the callers.
int attachment_order(const Molecule& m, int root, int attachment) {
  return attachment < 0 ? 0 : m.bond_order(root, attachment);
}

// The set is taken by value, so the caller's excluded set stays as it was while the copy grows for
// one branch.
std::set<int> plus(std::set<int> s, std::initializer_list<int> atoms) {
  s.insert(atoms.begin(), atoms.end());
  return s;
}

// No heavy neighbour besides the given ones: the group is what its fallback word
// says (a formyl carbon, a bare hydroperoxy oxygen).
// A complex substituent name keeps its own brackets inside a composed prefix, so
// its locants cannot be read as the composed prefix's: "((4-methylphenyl)sulfonyl)".
std::string enclosed_if_complex(const std::string& name) { return is_complex_prefix(name) ? "(" + name + ")" : name; }

// Explicit hydrogen atoms do not count, so a formyl carbon passes whether or not its hydrogen is
// an atom of the molecule.
bool bare_besides(const Molecule& m, int atom, const std::set<int>& allowed) {
  for (const int n : m.neighbors(atom))
    if (!allowed.count(n) && m.atom(n).symbol != "H") return false;
  return true;
}

// Finds X in N=C=X, with X being O, S or Se. Another neighbour of the carbon that is not such a
// doubly bonded atom gives -1 at once, and so do zero or two partners; only a carbon used up
// entirely by the cumulated bonds passes.
int cumulated_chalcogen_partner(const Molecule& m, int carbon, int nitrogen, const std::set<int>& excluded) {
  std::vector<int> found;
  for (const int n : m.neighbors(carbon)) {
    if (n == nitrogen || excluded.count(n)) continue;
    const std::string& s = m.atom(n).symbol;
    if ((s != "O" && s != "S" && s != "Se") || m.bond_order(carbon, n) != 2) return -1;
    found.push_back(n);
  }
  return found.size() == 1 ? found.front() : -1;
}

}  // namespace

// The skip set holds ligands that the caller's own word already covers, such as the oxygens of a
// sulfonyl; what is returned still has to be named or the prefix declined.
std::vector<int> substituent_neighbours(const Molecule& m, int centre, const std::set<int>& excluded, int attachment,
                                        const std::set<int>& skip) {
  std::vector<int> out;
  for (const int n : m.neighbors(centre))
    if (!excluded.count(n) && n != attachment && !skip.count(n) && m.atom(n).symbol != "H") out.push_back(n);
  return out;
}

std::string name_branch(const SubstituentNamer& namer, const Molecule& m, int root, const std::set<int>& excluded,
                        int attachment) {
  // The namer requires a flag argument; these prefixes do not use what it reports.
  bool flag = false;
  return namer(m, root, excluded, attachment, flag);
}

// The branch name ready to carry a further ending: the namer already encloses a
// compound prefix such as (chloromethyl); a complex bare name is enclosed here.
// An amino or hydrazinyl head stays bare: with the acyl word after it, it forms
// the group's own name (ethylsulfamoyl, aminosulfamoyl).
std::string name_branch_enclosed(const SubstituentNamer& namer, const Molecule& m, int root,
                                 const std::set<int>& excluded, int attachment) {
  // A root of -1 is what first_neighbour_outside gives for no neighbour, so its result can be
  // passed on unchecked.
  if (root < 0) return "";
  const std::string raw = name_branch(namer, m, root, excluded, attachment);
  const std::string inner = strip_outer_parentheses(raw);
  // The length test keeps plain amino out of this case; (ethylamino) is returned as ethylamino,
  // without its parentheses.
  if (inner == "hydrazinyl" || (inner.size() > 5 && ends_with(inner, "amino"))) return inner;
  if (raw.empty() || is_fully_parenthesized(raw)) return raw;
  return enclosed_if_complex(raw);
}

std::string name_branch_stripped(const SubstituentNamer& namer, const Molecule& m, int root, const std::set<int>& excluded,
                                 int attachment) {
  if (root < 0) return "";
  return strip_outer_parentheses(name_branch(namer, m, root, excluded, attachment));
}

std::string cip_prefix(const Molecule::Atom& atom) { return atom.cip_label.empty() ? "" : "(" + atom.cip_label + ")-"; }

std::vector<int> double_bonded_neighbours(const Molecule& m, int atom, const std::string& symbol) {
  std::vector<int> out;
  for (const int n : m.neighbors(atom))
    if (m.atom(n).symbol == symbol && m.bond_order(atom, n) == 2) out.push_back(n);
  return out;
}

// Returns the first match in neighbour order, or -1. Hydrogen atoms are not filtered when
// carbon_only is false, so a caller to whom that matters tests the symbol itself.
int first_neighbour_outside(const Molecule& m, int atom, const std::set<int>& set, bool carbon_only) {
  for (const int n : m.neighbors(atom))
    if (!set.count(n) && (!carbon_only || m.atom(n).symbol == "C")) return n;
  return -1;
}

// The key for a singly bonded nitrogen cation is N:+:single. The sign alone enters it, not the
// size of the charge, and zero would read as minus, so callers pass a nonzero charge. A key
// missing from the rules gives nullopt, and the caller supplies its own word.
std::optional<std::string> heteroatom_charge_prefix(const std::string& symbol, int charge, const std::string& bond_word) {
  const std::string key = symbol + ":" + (charge > 0 ? "+" : "-") + ":" + bond_word;
  if (const std::string* text = rules_text_find(namer_rules().heteroatom_charge_prefixes.map, key)) return *text;
  return std::nullopt;
}

std::string nitrogen_charge_prefix_or(int charge, const std::string& bond_word, const std::string& fallback) {
  return heteroatom_charge_prefix("N", charge, bond_word).value_or(fallback);
}

std::string join_amino_substituents(const std::vector<std::string>& names) {
  std::vector<std::string> stripped;
  for (const std::string& n : names) stripped.push_back(strip_outer_parentheses(n));
  const bool all_formyl = std::all_of(stripped.begin(), stripped.end(), [](const std::string& s) { return s == "formyl"; });
  // Two or more formyl groups get one N per group as locants, so two give N,N- before the
  // multiplied name. Other lists are joined from the original names, with their parentheses.
  if (stripped.size() >= 2 && all_formyl) {
    std::string locants = "N";
    for (size_t i = 1; i < stripped.size(); ++i) locants += ",N";
    return locants + "-" + join_multiplied_prefixes(stripped);
  }
  return join_multiplied_prefixes(names);
}

bool substituted_nitrogen_prefix(const std::string& n) {
  // The name must be longer than the tail: methylamino counts as a substituted nitrogen, plain
  // amino does not.
  for (const std::string tail : {"amino", "carbamoyl", "carbamothioyl"})
    if (n.size() > tail.size() && ends_with(n, tail)) return true;
  return false;
}

std::string ammonio_prefix(const std::vector<std::string>& names) {
  if (names.empty()) return "ammonio";
  return "(" + join_multiplied_prefixes(names) + "ammonio)";
}

// Puts the substituent names in front of the word for the nitrogen. The cases run from the most
// specific down: doubly attached cation, doubly attached, cation, anion, then neutral amino. Names
// are stripped of outer parentheses first, so each case adds the marks it needs itself.
std::string compose_nitrogen_prefix(const std::vector<std::string>& names, bool double_attached, bool cation,
                                    bool anion) {
  std::vector<std::string> stripped;
  for (const std::string& n : names) stripped.push_back(strip_outer_parentheses(n));
  // A compound substituent keeps its marks inside the composed prefix:
  // ((carboxymethyl)amino), never (carboxymethylamino).
  const auto keeps_marks = [&](size_t i) {
    return is_complex_prefix(stripped[i]) || is_substituted_substituent(stripped[i]);
  };
  // This must come before the two simpler tests, since a doubly attached cation satisfies both.
  // With the fallback word and one plain substituent the result has the form (methyliminio).
  if (double_attached && cation) {
    const std::string t = nitrogen_charge_prefix_or(1, "double", "iminio");
    if (stripped.size() == 1) return keeps_marks(0) ? "((" + stripped[0] + ")" + t + ")" : "(" + stripped[0] + t + ")";
    if (stripped.empty()) return t;
    return "(" + join_multiplied_prefixes(stripped) + t + ")";
  }
  if (double_attached) {
    if (stripped.size() == 1)
      return is_complex_prefix(stripped[0]) ? "((" + stripped[0] + ")imino)" : "(" + stripped[0] + "imino)";
    return "imino";
  }
  if (cation) {
    const std::string t = nitrogen_charge_prefix_or(1, "single", "ammonio");
    return t != "ammonio" ? t : ammonio_prefix(stripped);
  }
  if (anion) {
    const std::string t = nitrogen_charge_prefix_or(-1, "single", "azanidyl");
    return stripped.empty() ? t : "(" + join_multiplied_prefixes(stripped) + t + ")";
  }
  // A single substituent on a neutral nitrogen is the case where its own ending decides the form:
  // imino turns into an azo word, an acyl keeps or loses its marks, and another nitrogen prefix is
  // enclosed, so that methylamino gives ((methylamino)amino).
  if (stripped.size() == 1) {
    const std::string& n = stripped[0];
    // A doubly bonded nitrogen on this one makes an azo group: ((aryl)diazenyl),
    // not ((aryl)imino)amino.
    if (n.size() > 5 && ends_with(n, "imino")) {
      // Cutting the five letters of imino leaves the group on the far nitrogen: phenylimino gives
      // (phenyldiazenyl), and (4-methylphenyl)imino keeps its marks as ((4-methylphenyl)diazenyl).
      const std::string head = n.substr(0, n.size() - 5);
      if (is_fully_parenthesized(head)) return "(" + head + "diazenyl)";
      return is_complex_prefix(head) ? "((" + head + ")diazenyl)" : "(" + head + "diazenyl)";
    }
    for (const char* tail : {"carbonyl", "sulfonyl", "sulfinyl", "carbonothioyl"})
      if (ends_with(n, tail)) {
        // An acyl with a head of its own (methoxycarbonyl, methylsulfonyl) is a
        // compound prefix and keeps its marks: ((methoxycarbonyl)amino), never
        // methoxycarbonylamino, which reads as methoxy on a carbonylamino.
        if (is_compound_acyl_prefix(n)) return "((" + n + ")amino)";
        // Among the neutral singly attached forms this is the one returned without outer
        // parentheses.
        return n + "amino";
      }
    return keeps_marks(0) || substituted_nitrogen_prefix(n) ? "((" + n + ")amino)" : "(" + n + "amino)";
  }
  // Reached with two or more names; nitrogen_centred_prefix deals with a nitrogen that has no
  // substituents before it calls here.
  return "(" + join_amino_substituents(names) + "amino)";
}

// Recognises a singly attached N=C=X and names the three atoms with one word, so X-N=C=S seen from
// its attachment gives isothiocyanato. An empty result means no such group, not a failure, and the
// caller goes on with the ordinary nitrogen forms.
std::string isocyanate_prefix(const Molecule& m, int nitrogen, const std::set<int>& excluded, int attachment) {
  if (attachment < 0 || m.atom(nitrogen).symbol != "N" || m.bond_order(nitrogen, attachment) != 1) return "";
  std::vector<int> partners;
  for (const int h : m.neighbors(nitrogen)) {
    if (h == attachment || excluded.count(h)) continue;
    if (m.atom(h).symbol != "C" || m.bond_order(nitrogen, h) != 2) continue;
    const int p = cumulated_chalcogen_partner(m, h, nitrogen, excluded);
    if (p >= 0) partners.push_back(p);
  }
  // Two cumulated partners on one nitrogen cannot be expressed by a single word, so exactly one is
  // required.
  if (partners.size() != 1) return "";
  const std::string& s = m.atom(partners[0]).symbol;
  if (s == "O") return "isocyanato";
  if (s == "S") return "isothiocyanato";
  if (s == "Se") return "isoselenocyanato";
  return "";
}

// Names a C=S group from the side of the nitrogen or oxygen that carries it: the remaining
// neighbour v of the carbon supplies the head, and the caller supplies the ending. The fallback
// word is used when there is no v apart from hydrogen.
std::string thiocarbonyl_prefix(const Molecule& m, int carbon, int heteroatom, const std::vector<int>& thio,
                                const std::set<int>& excluded, const std::string& ending, const std::string& fallback,
                                const SubstituentNamer& namer, bool bracket, const std::string& amino_replacement) {
  std::set<int> skip{heteroatom};
  skip.insert(thio.begin(), thio.end());
  std::set<int> extended = plus(excluded, {heteroatom, carbon});
  extended.insert(thio.begin(), thio.end());
  // A carbon neighbour is preferred as the head; another element is taken when there is none.
  int v = first_neighbour_outside(m, carbon, plus(skip, {}), true);
  if (v < 0) v = first_neighbour_outside(m, carbon, skip, false);
  if (v >= 0 && m.atom(v).symbol == "H") v = -1;
  if (v < 0) return fallback;
  const std::string head = name_branch_enclosed(namer, m, v, extended, carbon);
  const std::string n = strip_outer_parentheses(head);
  if (n.empty()) return "";  // the fallback word would leave v out of the name
  // The amino end of the head merges into the ending: with carbamothioyl as the replacement,
  // ethylamino becomes (ethylcarbamothioyl), and plain amino becomes (carbamothioyl). An empty
  // replacement turns this off, as the oxygen caller does.
  if (!amino_replacement.empty() && n.size() >= 5 && ends_with(n, "amino"))
    return "(" + n.substr(0, n.size() - 5) + amino_replacement + ")";
  return bracket ? "(" + head + ending + ")" : head + ending;
}

// Gives the number written after lambda: the bond orders at the atom plus its hydrogens. A sulfur
// with two methyl groups, a doubly bonded oxygen and a double bond to its attachment has 1 + 1 + 2
// + 2 = 6.
int bonding_number(const Molecule& m, int atom) {
  int sum = 0;
  bool ylide = false;
  const Molecule::Atom& a = m.atom(atom);
  for (const int n : m.neighbors(atom)) {
    const int order = m.bond_order(atom, n);
    sum += order;
    ylide = ylide || (m.atom(n).symbol == "C" && m.atom(n).charge < 0 && order == 2);
  }
  // A sulfur cation with a double bond to a negatively charged carbon is counted by its bonds
  // alone.
  if (a.symbol == "S" && a.charge > 0 && ylide) return sum;
  return sum + a.total_h;
}

std::string lambda_prefix(const Molecule& m, int centre, const std::vector<std::string>& names, const std::string& cip,
                          const std::string& ending) {
  // The names methyl, methyl and oxo on the sulfur of the example above give
  // (dimethyl(oxo)-lambda^6-sulfanylidene), with the stereo label first if there is one.
  return "(" + cip + join_multiplied_prefixes(names) + "-lambda^" + std::to_string(bonding_number(m, centre)) + "-" +
         ending + ")";
}

// A count of two means sulfonyl and any other count sulfinyl, so callers must rule out larger
// numbers of oxygens beforehand.
std::string sulfonyl_or_sulfinyl(int count) { return count == 2 ? "sulfonyl" : "sulfinyl"; }

// Gives text such as N-methyl- for the one substituent of an imino nitrogen. No substituent,
// several, and one that cannot be named all give nullopt; imino_substituent_count lets the caller
// tell the first case, which is harmless, from the others.
std::optional<std::string> imino_locant_prefix(const Molecule& m, int imino, const std::set<int>& exclusion,
                                               const SubstituentNamer& namer) {
  std::vector<int> found;
  for (const int n : m.neighbors(imino))
    if (!exclusion.count(n) && m.atom(n).symbol != "H") found.push_back(n);
  if (found.size() != 1) return std::nullopt;
  const std::string n = strip_outer_parentheses(name_branch_stripped(namer, m, found[0], plus(exclusion, {imino}), imino));
  if (n.empty()) return std::nullopt;
  return "N-" + n + "-";
}

namespace {

// The heavy neighbours of an imino nitrogen besides the sulfur and the named part.
int imino_substituent_count(const Molecule& m, int imino, const std::set<int>& exclusion) {
  int count = 0;
  for (const int n : m.neighbors(imino)) count += !exclusion.count(n) && m.atom(n).symbol != "H";
  return count;
}

// Every substituent named, or none at all: a name without one would lose its atoms.
bool raw_branch_names(const SubstituentNamer& namer, const Molecule& m, const std::vector<int>& subs,
                      const std::set<int>& exclusion, int centre, std::vector<std::string>& names) {
  // On false the list may be partly filled, so callers return at once and do not use it.
  names.clear();
  for (const int s : subs) {
    names.push_back(name_branch(namer, m, s, exclusion, centre));
    if (names.back().empty()) return false;
  }
  return true;
}

}  // namespace

// Sorts the ligands into consumed oxygens, doubly bonded imino nitrogens and substituents, then
// tries the forms in turn: sulfonimidoyl for one oxygen with one imino, oxides, imino alone, and
// plain sulfanyl. The order matters, because the oxide case declines when an imino nitrogen is
// present and relies on sulfonimidoyl having been handled.
std::string sulfur_centred_prefix(const Molecule& m, int sulfur, const std::set<int>& excluded, int attachment,
                                  const SubstituentNamer& namer) {
  const int q = attachment_order(m, sulfur, attachment);
  const bool ylidene = q == 2;
  const std::string idene = ylidene ? "idene" : "";
  const std::string lambda_end = ylidene ? "sulfanylidene" : "sulfanyl";
  const Molecule::Atom& centre = m.atom(sulfur);
  const std::vector<int> oc = consumed_oxygen_ligands(m, sulfur, excluded);
  const int k = int(oc.size());
  std::vector<int> imino;
  for (const int n : double_bonded_neighbours(m, sulfur, "N"))
    if (n != attachment && !excluded.count(n)) imino.push_back(n);
  // Oxygens and imino nitrogens are expressed by the class word or by oxo and imino, so they must
  // not turn up among the substituents as well.
  std::set<int> skip(oc.begin(), oc.end());
  skip.insert(imino.begin(), imino.end());
  const std::vector<int> subs = substituent_neighbours(m, sulfur, excluded, attachment, skip);
  const std::string cip = cip_prefix(centre);
  const std::optional<OxoacidCentre> oxo_centre = oxo_centre_in_branch(m, sulfur, excluded);
  // A class word found here takes the place of sulfinyl or sulfonyl below, and it also lifts the
  // limits on the kind and number of oxygens.
  const std::string K = oxo_centre ? central_oxo_class_prefix(*oxo_centre) : "";
  // There is no form here for a triple bond to the attachment, nor for a charged sulfur that also
  // has oxygen or imino ligands.
  if (q == 3 || (centre.charge != 0 && (k > 0 || !imino.empty()))) return "";
  // Without a class word the prefix says sulfinyl or sulfonyl: only plain S=O
  // oxygens may be absorbed, else an ester or hydroxy oxygen would be lost.
  if (K.empty())
    for (const int o : oc)
      if (m.bond_order(sulfur, o) != 2 || m.degree(o) != 1 || m.atom(o).charge != 0) return "";
  // Sulfinyl and sulfonyl account for one and two oxygens; a third would vanish from the name.
  if (K.empty() && k > 2) return "";
  // The centre and its oxygens are closed to the namer, so a branch name cannot run back through
  // the sulfur.
  std::set<int> ex = plus(excluded, {sulfur});
  ex.insert(oc.begin(), oc.end());
  for (const int n : imino)
    if (m.atom(n).charge != 0) return "";
  std::vector<std::string> names;

  if (k == 1 && imino.size() == 1) {  // sulfonimidoyl
    const std::string base = "sulfonimidoyl" + idene;
    const int n_imino = imino.front();
    // With t equal to N-methyl- and nothing else on the sulfur, the trailing hyphen is cut to give
    // (N-methylsulfonimidoyl); with a phenyl on the sulfur the result is
    // (N-methyl-S-phenylsulfonimidoyl).
    const std::optional<std::string> t = imino_locant_prefix(m, n_imino, ex, namer);
    // An imino nitrogen whose substituent has no N- locant text would lose it.
    if (!t && imino_substituent_count(m, n_imino, ex) > 0) return "";
    const std::set<int> ex_all = plus(ex, {n_imino});
    // Enclosed, so that the N- locant cannot be read as the parent's.
    if (subs.empty()) return t ? "(" + cip + t->substr(0, t->size() - 1) + base + ")" : cip + base;
    if (subs.size() == 1) {
      const std::string head = name_branch_enclosed(namer, m, subs[0], ex_all, sulfur);
      const std::string n = strip_outer_parentheses(head);
      if (n.empty()) return "";
      if (!t) return "(" + cip + head + base + ")";
      return "(" + cip + *t + "S-" + strip_outer_parentheses(n) + base + ")";
    }
    if (t) return "";  // the lambda form has no place for the imino substituent
    if (!raw_branch_names(namer, m, subs, ex_all, sulfur, names)) return "";
    // Both ligands were kept out of subs, so the lambda form has to add them as words of its own.
    names.push_back("oxo");
    names.push_back("imino");
    return lambda_prefix(m, sulfur, names, cip, lambda_end);
  }
  if (k >= 1) {  // sulfur oxides
    // An imino nitrogen beside two or more oxygens has no place in these words.
    if (!imino.empty()) return "";
    // A hydroxy left on the oxide is an acid with a class word of its own
    // (sulfino), which the substituent document does not hold.
    if (K.empty())
      for (const int x : subs)
        if (m.atom(x).symbol == "O" && bare_besides(m, x, {sulfur})) return "";
    // Without a class word, one oxygen gives sulfinyl and two give sulfonyl; a double bond to the
    // attachment adds idene, as in sulfonylidene.
    const std::string u = (K.empty() ? sulfonyl_or_sulfinyl(k) : K) + idene;
    if (subs.empty()) return cip + u;
    // A methyl group on a sulfur with two oxygens gives (methylsulfonyl). Two or more substituents
    // do not fit in front of the class word and go to the lambda form below, with one oxo for each
    // oxygen.
    if (subs.size() == 1) {
      const std::string n = name_branch_enclosed(namer, m, subs[0], ex, sulfur);
      if (n.empty()) return "";
      return "(" + cip + n + u + ")";
    }
    if (!raw_branch_names(namer, m, subs, ex, sulfur, names)) return "";
    for (int i = 0; i < k; ++i) names.push_back("oxo");
    return lambda_prefix(m, sulfur, names, cip, lambda_end);
  }
  if (!imino.empty()) {  // imino sulfur: always hypervalent, so always the lambda form
    // The imino nitrogens are written as one multiplied word without locants, so a substituent on
    // any of them declines the prefix.
    for (const int n : imino)
      if (imino_substituent_count(m, n, ex) > 0) return "";
    std::set<int> ex_all = ex;
    ex_all.insert(imino.begin(), imino.end());
    if (!raw_branch_names(namer, m, subs, ex_all, sulfur, names)) return "";
    names.insert(names.begin(), imino.size() == 1 ? "imino" : simple_multiplier(int(imino.size())) + "imino");
    return lambda_prefix(m, sulfur, names, cip, lambda_end);
  }
  const int charge = centre.charge;
  // A bare sulfur is thioxo when doubly attached, whatever its charge, and sulfaniumyl when it is
  // a singly attached cation. Otherwise the vocabulary word is used, with sulfanyl standing in if
  // that is empty.
  if (subs.empty()) {
    if (ylidene) return "thioxo";
    if (charge >= 1) return cip + "sulfaniumyl";
    const std::string plain = unsubstituted_prefix("S", 0);
    return cip + (plain.empty() ? "sulfanyl" : plain);
  }
  if (!raw_branch_names(namer, m, subs, ex, sulfur, names)) return "";
  if (subs.size() == 1) {
    const std::string& n = names[0];
    if (ylidene || charge < 1) {
      // Names listed in the rules are put directly before sulfanyl; the others go to
      // compose_heteroatom_prefix, which receives the parts separately.
      if (namer_rules().simple_sulfanyl_prefixes.count(n)) return "(" + cip + n + "sulfanyl" + idene + ")";
      return compose_heteroatom_prefix(cip, n, "sulfanyl", ylidene);
    }
    return "(" + cip + n + "sulfaniumyl)";
  }
  // Two or more substituents on a sulfur without positive charge raise its bonding number, which
  // the lambda form states; on a singly attached cation the word sulfaniumyl covers them, as in
  // (dimethylsulfaniumyl).
  if (ylidene || charge < 1) return lambda_prefix(m, sulfur, names, cip, lambda_end);
  return "(" + cip + join_multiplied_prefixes(names) + "sulfaniumyl)";
}

// Breadth-first search for a shortest path of singly bonded carbons from start to goal that avoids
// the forbidden atoms. Each queue entry carries its own path, and an empty result means that there
// is none.
std::vector<int> single_bond_carbon_path(const Molecule& m, int start, int goal, const std::set<int>& forbidden) {
  std::deque<std::pair<int, std::vector<int>>> queue{{start, {start}}};
  std::set<int> visited{start};
  while (!queue.empty()) {
    auto [d, path] = queue.front();
    queue.pop_front();
    if (d == goal) {
      // Atoms added by the loop below have already been tested, but the start was queued untested;
      // this check catches a start that is not carbon.
      for (size_t i = 0; i < path.size(); ++i)
        if (m.atom(path[i]).symbol != "C" || (i > 0 && m.bond_order(path[i - 1], path[i]) != 1)) return {};
      return path;
    }
    for (const int t : m.neighbors(d)) {
      if (forbidden.count(t) || visited.count(t) || m.bond_order(d, t) != 1 || m.atom(t).symbol != "C") continue;
      visited.insert(t);
      std::vector<int> longer = path;
      longer.push_back(t);
      queue.emplace_back(t, std::move(longer));
    }
  }
  return {};
}

// Names a saturated ring closed through the sulfur, where the two substituents are the ends of one
// carbon path. An empty result tells the caller that the ring has no name here, or that there is
// no ring.
std::string thiacycle_ylidene_prefix(const Molecule& m, int sulfur, int nitrogen, const std::vector<int>& subs,
                                     const std::vector<int>& oxo) {
  static const std::map<int, std::string> names = {{3, "thiirane"}, {4, "thietane"}, {5, "thiolane"},
                                                   {6, "thiane"},   {7, "thiepane"}, {8, "thiocane"}};
  if (subs.size() != 2) return "";
  std::set<int> forbidden{sulfur, nitrogen};
  forbidden.insert(oxo.begin(), oxo.end());
  const std::vector<int> path = single_bond_carbon_path(m, subs[0], subs[1], forbidden);
  if (path.empty()) return "";
  // The sulfur is the extra ring member: a path of four carbons makes a ring of five, thiolane.
  // Sizes outside 3 to 8 are not in the table.
  const auto ring = names.find(int(path.size()) + 1);
  if (ring == names.end()) return "";
  // Every ring atom must be on the path: a branch off the ring would be lost.
  for (const int a : path)
    for (const int n : m.neighbors(a))
      if (n != sulfur && m.atom(n).symbol != "H" && std::find(path.begin(), path.end(), n) == path.end()) return "";
  const std::string oxo_part =
      oxo.empty() ? "" : "1-" + (oxo.size() == 1 ? std::string("oxo") : simple_multiplier(int(oxo.size())) + "oxo") + "-";
  // A thiolane sulfur with one oxygen and a double bond to nitrogen has the bonding number 1 + 1 +
  // 2 + 2 = 6, which gives 1-oxo-1lambda^6-thiolane-1-ylidene.
  return oxo_part + "1lambda^" + std::to_string(bonding_number(m, sulfur)) + "-" + ring->second + "-1-ylidene";
}

// Names a sulfur oxide group as a substituent of nitrogen. A double bond between them leads to the
// ring name or the sulfanylidene forms, a single bond to sulfonyl or sulfinyl, and other orders
// decline.
std::string sulfur_on_nitrogen_prefix(const Molecule& m, int nitrogen, int sulfur, const std::set<int>& excluded,
                                      const std::vector<int>& oxo, const SubstituentNamer& namer) {
  const int order = m.bond_order(nitrogen, sulfur);
  if (order != 1 && order != 2) return "";
  std::set<int> e = plus(excluded, {nitrogen, sulfur});
  e.insert(oxo.begin(), oxo.end());
  if (order == 2) {
    const std::vector<int> subs = substituent_neighbours(m, sulfur, excluded, nitrogen, {oxo.begin(), oxo.end()});
    // The ring name is tried first, since the test further down declines any ring that is left
    // over.
    const std::string t = thiacycle_ylidene_prefix(m, sulfur, nitrogen, subs, oxo);
    if (!t.empty()) return t;
    // A substituted sulfur takes the lambda form: dimethyl(oxo)-lambda^6-sulfanylidene.
    // A ring through the sulfur with no ring name is declined: each branch would
    // be named with the whole ring.
    for (size_t i = 0; i + 1 < subs.size(); ++i) {
      // With the sulfur blocked, reaching a second substituent from the first proves that both
      // belong to one ring.
      const std::set<int> branch = collect_reachable_atoms(m, subs[i], {sulfur});
      for (size_t j = i + 1; j < subs.size(); ++j)
        if (branch.count(subs[j])) return "";
    }
    std::vector<std::string> names;
    if (!raw_branch_names(namer, m, subs, e, sulfur, names)) return "";
    // This is recorded before the oxo words are added, because they would make the list non-empty
    // even when the sulfur has no substituent.
    const bool substituted = !names.empty();
    names.insert(names.end(), oxo.size(), "oxo");
    if (names.empty()) return "sulfanylidene";
    if (!substituted) return join_multiplied_prefixes(names) + "sulfanylidene";
    // The outer parentheses of the lambda form are removed, because compose_nitrogen_prefix puts
    // its own marks round the finished name.
    return strip_outer_parentheses(lambda_prefix(m, sulfur, names, cip_prefix(m.atom(sulfur)), "sulfanylidene"));
  }
  std::set<int> skip{nitrogen};
  skip.insert(oxo.begin(), oxo.end());
  std::vector<int> rest;
  for (const int n : m.neighbors(sulfur))
    if (!skip.count(n) && m.atom(n).symbol != "H") rest.push_back(n);
  // The sulfur with no neighbour of its own is not sulfo (that needs its hydroxy).
  if (rest.size() != 1 || excluded.count(rest[0])) return "";
  const std::string n = name_branch_enclosed(namer, m, rest[0], e, sulfur);
  if (n.empty()) return "";
  // Methyl with two oxygens gives methylsulfonyl, which compose_nitrogen_prefix recognises by its
  // ending and turns into ((methylsulfonyl)amino).
  return cip_prefix(m.atom(sulfur)) + n + sulfonyl_or_sulfinyl(int(oxo.size()));
}

// Handles the cumulated and bare forms first, then names each substituent by the kind of atom it
// starts with, and leaves the assembly to compose_nitrogen_prefix.
std::string nitrogen_centred_prefix(const Molecule& m, int nitrogen, const std::set<int>& excluded, int attachment,
                                    const SubstituentNamer& namer) {
  const int q = attachment_order(m, nitrogen, attachment);
  const std::vector<int> subs = substituent_neighbours(m, nitrogen, excluded, attachment, {});
  const int charge = m.atom(nitrogen).charge;
  // A chain of three nitrogens starting at this one is reported by an exception, not by an empty
  // string, so it is not mistaken for a declined prefix. The scan comes before any naming.
  for (const int u : m.neighbors(nitrogen)) {
    if (u == attachment || excluded.count(u) || m.atom(u).symbol != "N") continue;
    for (const int w : m.neighbors(u))
      if (w != nitrogen && m.atom(w).symbol == "N")
        throw OcUnported("terminal N-N-N substituent needs nitrogen_roles.terminal_n3_substituent_role (not ported)");
  }
  const std::string iso = isocyanate_prefix(m, nitrogen, excluded, attachment);
  if (!iso.empty()) return iso;
  // The bond order is tested before the charge, so a doubly attached nitrogen is imino even when
  // charged.
  if (subs.empty()) {
    if (q == 2) return "imino";
    if (q == 3) return "nitrilo";
    if (charge < 0) return heteroatom_charge_prefix("N", -1, "single").value_or("azanidyl");
    if (charge > 0) return heteroatom_charge_prefix("N", 1, "single").value_or("ammonio");
    return "amino";
  }
  std::vector<std::string> names;
  for (const int c : subs) {
    const std::string& s = m.atom(c).symbol;
    std::string name;
    // Carbons with exactly one doubly bonded oxygen or sulfur, and sulfur oxides, have acyl names
    // of their own; they are picked out before the general call at the end.
    if (s == "C" && double_bonded_neighbours(m, c, "O").size() == 1) {
      name = name_branch_stripped(namer, m, c, plus(excluded, {nitrogen}), nitrogen);
      const std::vector<int> oxo = double_bonded_neighbours(m, c, "O");
      // Formyl is used only if the carbon has nothing but this nitrogen, the oxygen and hydrogen.
      // With another neighbour present, the empty name stands and declines the prefix below.
      if (name.empty() && bare_besides(m, c, {nitrogen, oxo[0]})) name = "formyl";
    } else if (s == "C" && double_bonded_neighbours(m, c, "S").size() == 1) {
      // A thioacyl without a further group becomes methanethioyl; one with an amino head uses
      // carbamothioyl, and other heads take carbonothioyl.
      name = thiocarbonyl_prefix(m, c, nitrogen, double_bonded_neighbours(m, c, "S"), excluded, "carbonothioyl",
                                 "methanethioyl", namer, false, "carbamothioyl");
    } else if (s == "S" && !double_bonded_neighbours(m, c, "O").empty()) {
      name = sulfur_on_nitrogen_prefix(m, nitrogen, c, excluded, double_bonded_neighbours(m, c, "O"), namer);
    } else {
      name = name_branch(namer, m, c, plus(excluded, {nitrogen}), nitrogen);
    }
    // A substituent that cannot be named declines the whole prefix.
    if (name.empty()) return "";
    names.push_back(name);
  }
  return compose_nitrogen_prefix(names, q == 2, charge > 0, charge < 0);
}

// Names the group by the single neighbour beyond the oxygen. Acyl, thioacyl, sulfur oxide and
// peroxide neighbours are tested before the general oxy form, because each needs its own word.
std::string oxygen_centred_prefix(const Molecule& m, int oxygen, const std::set<int>& excluded, int attachment,
                                  const SubstituentNamer& namer) {
  const int q = attachment_order(m, oxygen, attachment);
  const std::vector<int> subs = substituent_neighbours(m, oxygen, excluded, attachment, {});
  if (subs.size() >= 2) return "";  // an oxonium centre: no prefix form, the branch is declined
  if (subs.empty()) {
    if (q == 2) return "oxo";
    if (m.atom(oxygen).charge == -1) return heteroatom_charge_prefix("O", -1, "single").value_or("oxido");
    return "hydroxy";
  }
  // From here on there is exactly one neighbour to name; none and several were settled above.
  const int a = subs[0];
  const std::string& s = m.atom(a).symbol;
  if (s == "S" && !double_bonded_neighbours(m, a, "O").empty()) {
    const std::vector<int> l = double_bonded_neighbours(m, a, "O");
    std::set<int> skip{oxygen};
    skip.insert(l.begin(), l.end());
    const int g = first_neighbour_outside(m, a, skip, false);
    std::set<int> ex = plus(excluded, {oxygen, a});
    ex.insert(l.begin(), l.end());
    const std::string n = name_branch_enclosed(namer, m, g, ex, a);
    // The sulfonyl group is a compound prefix of its own: ((methylsulfonyl)oxy).
    if (!n.empty())
      return "((" + cip_prefix(m.atom(a)) + n + (l.size() == 2 ? "sulfonyl" : "sulfinyl") + ")oxy)";
    return g < 0 ? "sulfooxy" : "";
  }
  if (s == "C" && double_bonded_neighbours(m, a, "O").size() == 1) {
    const std::string n = name_branch_stripped(namer, m, a, plus(excluded, {oxygen}), oxygen);
    // The acyl name is stripped before oxy_prefix_of receives it. As with nitrogen, an empty name
    // is replaced by a formyl word only for a carbon without another heavy neighbour.
    if (!n.empty()) return oxy_prefix_of(n);
    return bare_besides(m, a, {oxygen, double_bonded_neighbours(m, a, "O")[0]}) ? "formyloxy" : "";
  }
  // Unlike the nitrogen case, this asks for outer parentheses and passes no amino replacement, so
  // a methyl head gives (methylcarbonothioyloxy).
  if (s == "C" && double_bonded_neighbours(m, a, "S").size() == 1)
    return thiocarbonyl_prefix(m, a, oxygen, double_bonded_neighbours(m, a, "S"), excluded, "carbonothioyloxy",
                               "methanethioyloxy", namer, true, "");
  if (s == "O") {
    const int b = first_neighbour_outside(m, a, {oxygen}, false);
    const std::string n = name_branch_enclosed(namer, m, b, plus(excluded, {oxygen, a}), a);
    if (!n.empty()) return "(" + n + "peroxy)";
    // An empty name has two meanings: with nothing or a hydrogen on the far oxygen the group is
    // hydroperoxy, while a neighbour that could not be named declines the prefix.
    return b < 0 || m.atom(b).symbol == "H" ? "hydroperoxy" : "";
  }
  const std::string n = name_branch(namer, m, a, plus(excluded, {oxygen}), oxygen);
  return n.empty() ? "" : oxy_prefix_of(n);
}

// Chooses the routine for the element of the root and turns its empty string into false. The
// output is cleared first, so a declined call does not leave an earlier name in it.
bool name_heteroatom_centred_prefix(const Molecule& m, int root, const std::set<int>& excluded, int attachment,
                                    const SubstituentNamer& namer, std::string& out) {
  out.clear();
  const Molecule::Atom& atom = m.atom(root);
  const std::string& s = atom.symbol;
  // An isotope label on the centre has no place in these prefixes.
  if (atom.isotope != 0 || !atom.h_isotopes.empty()) return false;
  if (s == "O") {
    out = oxygen_centred_prefix(m, root, excluded, attachment, namer);
  } else if (s == "N") {
    out = nitrogen_centred_prefix(m, root, excluded, attachment, namer);
  } else if (namer_rules().halogen_prefixes.map.count(s)) {
    out = halogen_centred_prefix(m, root, excluded, attachment, namer);
  } else if (s == "S") {
    out = sulfur_centred_prefix(m, root, excluded, attachment, namer);
  } else if (s == "Se") {
    out = chalcogen_centred_prefix(m, root, excluded, attachment, namer_rules().simple_selanyl_prefixes, "selanyl",
                                   "selenoxo", namer);
  } else if (s == "Te") {
    out = chalcogen_centred_prefix(m, root, excluded, attachment, {}, "tellanyl", "telluroxo", namer);
  } else if (s == "P") {
    // Only a parent that carries a principal group outranks the phosphane; else
    // the phosphane is the senior parent hydride ("triphenylphosphane", never
    // "(diphenylphosphanyl)benzene"), and a principal group on the phosphorus
    // side ("dimethylphosphanamine") belongs to it too.
    const std::set<int> component = collect_reachable_atoms(m, root, {});
    const std::vector<GroupMatch> groups = perceive_characteristic_groups(m);
    if (std::none_of(groups.begin(), groups.end(), [&](const GroupMatch& g) {
          return g.principal_candidate && component.count(g.anchor_atom) && excluded.count(g.anchor_atom);
        }))
      return false;
    out = phosphorus_centred_prefix(m, root, excluded, attachment, namer);
  } else if (s == "Si" || s == "B") {
    out = boron_silicon_centred_prefix(m, root, excluded, attachment, namer);
  } else {
    // The table used there lists just O, N and S, so an element that gets this far is declined.
    return name_heteroatom_prefix(m, root, excluded, attachment, namer, out);
  }
  return !out.empty();
}

// Names a neutral, unlabelled atom that has a single neighbour from a fixed table, without calling
// the namer. False leaves the output untouched.
bool name_heteroatom_prefix(const Molecule& m, int root, const std::set<int>&, int attachment, const SubstituentNamer&,
                            std::string& out) {
  // A terminal O, N or S on the attachment atom.
  const Molecule::Atom& a = m.atom(root);
  if (m.degree(root) != 1 || a.charge != 0 || a.isotope != 0 || !a.h_isotopes.empty()) return false;
  const int order = m.bond_order(root, attachment);
  struct Row {
    const char* symbol;
    int order, hydrogens;
    const char* prefix;
  };
  static const Row rows[] = {{"O", 1, 1, "hydroxy"}, {"O", 2, 0, "oxo"},         {"N", 1, 2, "amino"},
                             {"N", 2, 1, "imino"},   {"S", 1, 1, "sulfanyl"},    {"S", 2, 0, "sulfanylidene"}};
  // Symbol, bond order and hydrogen count must all agree: oxygen with order 1 and one hydrogen is
  // hydroxy, but with order 1 and no hydrogen it matches no row.
  for (const Row& r : rows)
    if (a.symbol == r.symbol && order == r.order && a.total_h == r.hydrogens) {
      out = r.prefix;
      return true;
    }
  return false;
}

}  // namespace quorvane::naming::oc
