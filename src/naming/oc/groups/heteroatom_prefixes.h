// Prefixes of substituent branches rooted at a heteroatom: the shared rules of
// heteroatom centres (their substituents, named through the recursive branch
// namer; CIP and charged forms), and the nitrogen- and oxygen-centred prefixes
// (amino and its substituted, acylated, charged and imino forms, isocyanato;
// hydroxy, oxido, oxo, alkoxy, acyloxy, sulfonyloxy, peroxy).
//
// A centre any of whose substituents cannot be named gives the empty text, so the
// branch is declined rather than named without that substituent.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/base/recursive_naming.h"

namespace quorvane::naming::oc {

std::vector<int> substituent_neighbours(const Molecule& molecule, int centre, const std::set<int>& excluded,
                                        int attachment, const std::set<int>& skip);
std::string name_branch(const SubstituentNamer& namer, const Molecule& molecule, int root, const std::set<int>& excluded,
                        int attachment);
std::string name_branch_stripped(const SubstituentNamer& namer, const Molecule& molecule, int root,
                                 const std::set<int>& excluded, int attachment);
std::string cip_prefix(const Molecule::Atom& atom);
std::vector<int> double_bonded_neighbours(const Molecule& molecule, int atom, const std::string& symbol);
int first_neighbour_outside(const Molecule& molecule, int atom, const std::set<int>& set, bool carbon_only);
std::optional<std::string> heteroatom_charge_prefix(const std::string& symbol, int charge, const std::string& bond_word);
std::string nitrogen_charge_prefix_or(int charge, const std::string& bond_word, const std::string& fallback);

// A substituted amino or carbamoyl keeps its marks inside another nitrogen
// prefix: "methylaminoamino" reads as methyl and amino on one nitrogen, and
// "aminocarbamoylamino" as amino and carbamoyl on one.
bool substituted_nitrogen_prefix(const std::string& name);
std::string compose_nitrogen_prefix(const std::vector<std::string>& names, bool double_attached, bool cation,
                                    bool anion);
std::string join_amino_substituents(const std::vector<std::string>& names);
std::string ammonio_prefix(const std::vector<std::string>& names);
std::string isocyanate_prefix(const Molecule& molecule, int nitrogen, const std::set<int>& excluded, int attachment);
std::string thiocarbonyl_prefix(const Molecule& molecule, int carbon, int heteroatom, const std::vector<int>& thio,
                                const std::set<int>& excluded, const std::string& ending, const std::string& fallback,
                                const SubstituentNamer& namer, bool bracket, const std::string& amino_replacement);

// OcUnported for a nitrogen substituent bonded to a third nitrogen.
std::string nitrogen_centred_prefix(const Molecule& molecule, int nitrogen, const std::set<int>& excluded,
                                    int attachment, const SubstituentNamer& namer);
// Empty for an oxygen with two or more substituents (an oxonium).
std::string oxygen_centred_prefix(const Molecule& molecule, int oxygen, const std::set<int>& excluded, int attachment,
                                  const SubstituentNamer& namer);

// The sum of the bond orders and hydrogens (without hydrogens for the S+ of a
// sulfonium ylide).
int bonding_number(const Molecule& molecule, int atom);
std::string lambda_prefix(const Molecule& molecule, int centre, const std::vector<std::string>& names,
                          const std::string& cip, const std::string& ending);
// Sulfanyl, thioxo, sulfaniumyl and their lambda forms; the oxides by their
// class word (sulfinyl, sulfonyl, sulfo, sulfonato) or the lambda form; the
// sulfonimidoyl and imino forms. Empty for a shape these words cannot carry
// whole (an ester oxygen without a class word, imino beside two oxygens, a
// substituent that cannot be named).
std::string sulfur_centred_prefix(const Molecule& molecule, int sulfur, const std::set<int>& excluded, int attachment,
                                  const SubstituentNamer& namer);
std::string sulfonyl_or_sulfinyl(int count);
// The shortest path of singly bonded carbons from start to goal; empty when none.
std::vector<int> single_bond_carbon_path(const Molecule& molecule, int start, int goal, const std::set<int>& forbidden);
// Empty unless the two substituents close a saturated ring of 3 to 8 atoms with
// the sulfur.
std::string thiacycle_ylidene_prefix(const Molecule& molecule, int sulfur, int nitrogen, const std::vector<int>& subs,
                                     const std::vector<int>& oxo);
// "N-<name>-" for the one substituent of a sulfonimidoyl's imino nitrogen.
std::optional<std::string> imino_locant_prefix(const Molecule& molecule, int imino, const std::set<int>& exclusion,
                                               const SubstituentNamer& namer);
// The S(=O) substituent of a nitrogen: singly bonded "methylsulfonyl"; doubly
// bonded "oxosulfanylidene", the lambda form, or the ring form
// "1-oxo-1lambda^6-thiolane-1-ylidene"; empty otherwise.
std::string sulfur_on_nitrogen_prefix(const Molecule& molecule, int nitrogen, int sulfur, const std::set<int>& excluded,
                                      const std::vector<int>& oxo, const SubstituentNamer& namer);

// The element namer for the root's symbol; false with an empty text when none
// applies or it names nothing. Oxygen, nitrogen, the halogens, sulfur,
// phosphorus, selenium, tellurium, silicon and boron have their namers; the
// other elements keep the terminal-atom forms of the shortcut namers.
// The terminal-atom forms ("hydroxy", "oxo", "amino", "imino", "sulfanyl",
// "sulfanylidene") of an uncharged, unlabelled O, N or S bound only to the
// attachment atom; false for any other root.
bool name_heteroatom_prefix(const Molecule& molecule, int root, const std::set<int>& excluded, int attachment,
                            const SubstituentNamer& namer, std::string& out);
bool name_heteroatom_centred_prefix(const Molecule& molecule, int root, const std::set<int>& excluded, int attachment,
                                    const SubstituentNamer& namer, std::string& out);

}  // namespace quorvane::naming::oc
