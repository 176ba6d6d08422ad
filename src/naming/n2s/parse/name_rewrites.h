// Alternative spellings tried when a name does not parse: O-locant ethers written as
// ether prefixes, stereodescriptors moved or bracketed, peptide shorthand expanded,
// and ester words turned into acyloxy prefixes. Each returns candidates in order,
// or nothing when it does not apply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::naming {

// Multiplier words by value, plain ("di") and for bracketed groups ("bis"), up to 8.
inline constexpr const char* kPlainMultipliers[] = {"", "", "di", "tri", "tetra", "penta", "hexa", "hepta", "octa"};
inline constexpr const char* kGroupMultipliers[] = {"", "", "bis", "tris", "tetrakis", "pentakis", "hexakis", "heptakis", "octakis"};

// ---- O-locant ethers ("3-O-methyl" to "3-(methyloxy)") -------------------------
std::vector<std::string> o_locant_rewrites(std::string_view name);
int o_locant_start(std::string_view name, size_t pos);
std::string drop_hydroxy_locant(std::string_view text, std::string_view digits, std::string& suffix);

// ---- stereodescriptor placement --------------------------------------------------
struct StereoLocantList {
  size_t start = 0;
  size_t end = 0;  // the hyphen after the list
  std::string locants;
  std::vector<std::string> descriptors;
  bool single = false;
  bool before_ending = false;
};
enum class StereoPlacement { ByEnding = 0, InPlace = 1, ToFront = 2, Bracketed = 3 };

std::vector<std::string> stereo_rewrites(std::string_view name);
std::vector<StereoLocantList> find_stereo_locant_lists(std::string_view text);
std::string place_stereo_descriptors(std::string_view text, const std::vector<StereoLocantList>& lists,
                                     StereoPlacement placement);
std::string merge_front_stereo_descriptors(std::string_view text, const std::vector<std::string>& moved);

// ---- peptide shorthand ------------------------------------------------------------
struct ResidueInfo {
  const char* code;
  const char* acyl;
  const char* amino_acid;
  bool chiral;
  bool acid;
  const char* n_locant;  // empty: none
};
struct PeptideResidue {
  const ResidueInfo* info = nullptr;
  std::string configuration;
};

std::string expand_peptide_shorthand(std::string_view name);
std::vector<std::string> split_at_hyphens(std::string_view text);
bool parse_residues(const std::vector<std::string>& tokens, size_t from, size_t to,
                    std::vector<PeptideResidue>& residues);
const ResidueInfo* find_residue(std::string_view code);
bool iequals(std::string_view a, std::string_view b);
std::string residue_with_configuration(const PeptideResidue& residue, const std::string& word);

// ---- ester words ("... -diol 17-acetate") -----------------------------------------
struct LocantPair {
  std::string locant;
  std::string suffix;
};

std::string ester_word_rewrite(std::string_view name);
bool drop_alcohol_locant(std::string& alcohol, const LocantPair& pair, std::string& suffix);
std::vector<LocantPair> split_locant_list(std::string_view text);
std::string acylate_to_acyl(std::string_view word);

// ---- multiplied parents with their own prefixes ----------------------------------
// "4,4'-methylenebis(2-chloroaniline)" to "2,2'-dichloro-4,4'-methylenedianiline";
// an empty name when the name is not of that shape. The bracketed parent and the
// bridge with its multiplier ("methylenedi") let the reading be checked.
struct MultipliedParent {
  std::string name;
  std::string inner;
  std::string bridge;
  int copies = 0;
};
MultipliedParent multiplied_parent_rewrite(std::string_view name);
// "ethane-1,2-diyl bis(2-methylprop-2-enoate)" to "ethane-1,2-diyl
// 2-methylprop-2-enoate 2-methylprop-2-enoate": a multiplied anion word in
// brackets as that many anion words; empty when the name is not of that shape.
std::string multiplied_anion_words(std::string_view name);
// "(1-hydroxyethane-1,1-diyl)bis(phosphonic acid)" to "(1-hydroxyethane-1,1-diyl)
// diphosphonic acid": a bridge multiplying a one-word acid in brackets; empty when
// the name is not of that shape.
std::string multiplied_acid_word(std::string_view name);
// "bis(tetrabutylammonium) sulfate" to "tetrabutylammonium sulfate (2:1)": a
// multiplied cation in brackets before the anion as the ratio of the two, so that
// the charges must balance with that count; empty when not of that shape.
std::string multiplied_cation_words(std::string_view name);

// ---- conjunctive names with the ring's locant -------------------------------------
// "indole-3-acetic acid" to "2-(indol-3-yl)acetic acid"; empty when not of that shape.
std::string conjunctive_rewrite(std::string_view name);

// ---- hydrazine with locants ---------------------------------------------------------
// "hydrazine-1,2-dicarboxylic acid" to "diazane-1,2-dicarboxylic acid"; empty when the
// name has no locanted hydrazine.
std::string hydrazine_locant_rewrite(std::string_view name);

// ---- carbamimidothioates ------------------------------------------------------------
// "methyl N-phenylcarbamimidothioate" to "S-(methyl)-N-phenylisothiourea"; empty when
// the name is not an ester of that acid with N-locanted prefixes or none.
std::string carbamimidothioate_rewrite(std::string_view name);

// ---- addition compounds --------------------------------------------------------------
// "pyridine--borane (1/1)" to "pyridine compound with borane (1/1)"; empty when the
// name is not two parts joined by a doubled hyphen before a ratio.
std::string addition_compound_rewrite(std::string_view name);

// ---- a deuterium label after a name of several words ----------------------------------
// "dimethyl sulfoxide-d6" to "(2H6)dimethyl sulfoxide"; empty when the name is not of
// that shape. The reading counts only when it labels every hydrogen.
std::string deuterium_label_rewrite(std::string_view name);
// "toluene-alpha,alpha,alpha-d3" to "alpha,alpha,alpha-trideuteriotoluene": a label
// whose locants are Greek letters, one deuterium on each; empty otherwise.
std::string greek_deuterium_label_rewrite(std::string_view name);

// ---- nucleotides by their acid forms or as cyclic phosphates --------------------------
// "adenosine 5'-(dihydrogen phosphate)" to "adenosine 5'-phosphate", "guanosine
// 3',5'-cyclic monophosphate" to "guanosine 3',5'-phosphate" (one phosphate on both
// positions); empty when the name is not of that shape.
std::string nucleotide_phosphate_rewrite(std::string_view name);

}  // namespace quorvane::naming
