// The namer against lists of structures: the development list of names with their
// structures (every name we give must be the list's or a listed alternative), and
// 3,000 NCI structures, every name read back through the name parser (a name that
// reads back to another structure is a fault; wrong must stay zero).
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/component_driver.h"
#include "naming/oc/name_parser.h"
#include "naming/oc/naming_adapter.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

// Any std::exception, whether thrown while converting the graph or while naming, becomes an empty
// string, which both tests below count as declined. The message goes to reason when the caller
// passes a pointer, and on success reason is left untouched.
std::string name_or_empty(const MoleculeGraph& g, std::string* reason = nullptr) {
  try {
    const AdaptedMolecule a = to_naming_molecule(g);
    std::vector<NamedComponent> records;
    return name_molecule_components(a.molecule, records, true);
  } catch (const std::exception& e) {
    if (reason) *reason = e.what();
    return "";
  }
}

// Case, blanks and the kind of enclosing mark do not count.
std::string normalised(const std::string& name) {
  // Both sides of a comparison must go through this. "4-[(4-aminophenyl)methyl]aniline" and
  // "4-((4-aminophenyl)methyl)aniline" then give the same text. Hyphens, commas and primes are
  // kept, so a difference in locants still counts.
  std::string out;
  for (char c : name) {
    if (c == ' ') continue;
    if (c == '[' || c == '{') c = '(';
    if (c == ']' || c == '}') c = ')';
    // Plain arithmetic on ASCII letters, independent of the locale: 'N' is 78, and 78 - 65 + 97 =
    // 110 is 'n'. Digits and signs pass through unchanged.
    out.push_back(char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return out;
}

// Each row ends in one of three counters. A declined row does not fail by itself; a name that
// differs from the list's fails unless the table below holds exactly that pair. A deliberate
// change in how the namer spells a name therefore needs a change in this table too.
TEST(NamingCorpus, DevelopmentListNamesOrTheirListedAlternatives) {
  // Our names that differ from the list's: equally valid systematic names of the
  // same structures (the retained and functional-class names come later).
  const std::map<std::string, std::string> alternatives = {
      {"toluene", "methylbenzene"},
      {"tert-butylbenzene", "(tert-butyl)benzene"},
      {"oxalic acid", "ethanedioic acid"},
      {"trifluoroacetic acid", "2,2,2-trifluoroacetic acid"},
      {"hydroxyacetic acid", "2-hydroxyacetic acid"},
      {"N-phenylacetamide", "acetamidobenzene"},
      {"ethanethiol", "sulfanylethane"},
      {"benzenethiol", "sulfanylbenzene"},
      {"propan-2-imine", "2-iminopropane"},
      {"4,4'-methylenedianiline", "4-((4-aminophenyl)methyl)aniline"},
      {"4,4'-(propane-2,2-diyl)diphenol", "4-(2-(4-hydroxyphenyl)propan-2-yl)phenol"},
      {"1,1',1''-methanetriyltribenzene", "(diphenylmethyl)benzene"},
      {"1-methylpyrrolidin-2-one", "1-methyl-2-oxopyrrolidine"},
      {"ethyl methyl ketone", "butan-2-one"},
      {"tert-butyl alcohol", "2-methylpropan-2-ol"},
      {"methyl iodide", "iodomethane"},
      {"(2H4)methane", "(1,1,1,1-2H4)methane"},
      {"D-fructose", "(3S,4R,5R)-1,3,4,5,6-pentahydroxyhexan-2-one"},
      {"D-ribose", "(2R,3R,4R)-2,3,4,5-tetrahydroxypentanal"},
      {"L-arabinose", "(2R,3S,4S)-2,3,4,5-tetrahydroxypentanal"},
      {"D-mannitol", "(2R,3R,4R,5R)-hexane-1,2,3,4,5,6-hexaol"},
      {"D-gluconic acid", "(2R,3S,4R,5R)-2,3,4,5,6-pentahydroxyhexanoic acid"},
      {"glycine", "2-aminoacetic acid"},
      {"D-alanine", "(2R)-2-aminopropanoic acid"},
      {"L-serine", "(2S)-2-amino-3-hydroxypropanoic acid"},
      {"L-valine", "(2S)-2-amino-3-methylbutanoic acid"},
      {"L-proline", "(2S)-pyrrolidine-2-carboxylic acid"},
      {"L-phenylalanine", "(2S)-2-amino-3-phenylpropanoic acid"},
      {"L-lysine", "(2S)-2,6-diaminohexanoic acid"},
      {"L-glutamic acid", "(2S)-2-aminopentanedioic acid"},
      {"beta-alanine", "3-aminopropanoic acid"},
      {"glycylglycine", "2-(2-aminoacetamido)acetic acid"},
      {"N-acetyl-L-cysteine", "(2R)-2-acetamido-3-sulfanylpropanoic acid"},
      {"Ethanol, 2-amino-", "2-aminoethan-1-ol"},
      {"Pyridine, 3-methyl-", "3-methylpyridine"},
      {"benzeneethanamine", "2-phenylethan-1-amine"},
      {"glycerol", "propane-1,2,3-triol"},
      {"N-(4-hydroxyphenyl)acetamide", "4-acetamidophenol"},
      {"[1-(aminomethyl)cyclohexyl]acetic acid", "2-(1-(aminomethyl)cyclohexyl)acetic acid"},
      // Locants the omission search finds implied, the spellings of the
      // post-processing, and ring ketones cited as oxo prefixes (until lactams,
      // lactones and anhydrides are perceived as groups of their own).
      {"2-methylprop-1-ene", "2-methylpropene"},
      {"propa-1,2-diene", "propadiene"},
      {"formaldehyde", "methanal"},
      {"acetaldehyde", "ethanal"},
      {"butanedioic acid", "succinic acid"},
      {"N,N-dimethylformamide", "(N-methylformamido)methane"},
      {"1,3-thiazole", "thiazole"},
      {"1,3-thiazolidine", "thiazolidine"},
      {"oxetan-2-one", "2-oxooxetane"},
      {"1,3-dioxolan-2-one", "2-oxo-1,3-dioxolane"},
      {"oxolane-2,5-dione", "2,5-dioxooxolane"},
      {"1H-indole", "indole"},
      {"quinazolin-4(3H)-one", "4-oxo-3,4-dihydroquinazoline"},
      {"2H-1-benzopyran-2-one", "2-oxo-2H-1-benzopyran"},
      {"2-benzofuran-1(3H)-one", "3-oxo-1,3-dihydro-2-benzofuran"},
      {"2-benzofuran-1,3-dione", "1,3-dioxo-1,3-dihydro-2-benzofuran"},
      {"Phenol, 4-nitro-", "4-nitrophenol"},
      {"2-(2-methyl-5-nitro-1H-imidazol-1-yl)ethan-1-ol", "2-(2-methyl-5-nitro-1H-imidazol-1-yl)ethanol"},
      {"beta-D-glucopyranose", "(2R,3R,4S,5S,6R)-6-(hydroxymethyl)oxane-2,3,4,5-tetraol"},
      {"alpha-D-mannopyranose", "(2S,3S,4S,5S,6R)-6-(hydroxymethyl)oxane-2,3,4,5-tetraol"},
      {"L-tryptophan", "(2S)-2-amino-3-(1H-indol-3-yl)propanoic acid"},
      {"5,5-diphenylimidazolidine-2,4-dione", "2,4-dioxo-5,5-diphenylimidazolidine"},
      {"4-hydroxy-3-(3-oxo-1-phenylbutyl)-2H-1-benzopyran-2-one",
       "4-(4-hydroxy-2-oxo-2H-1-benzopyran-3-yl)-4-phenylbutan-2-one"},
      {"2-(2,6-dioxopiperidin-3-yl)-1H-isoindole-1,3(2H)-dione",
       "2-(2,6-dioxopiperidin-3-yl)-1,3-dioxo-1,3-dihydro-2H-isoindole"},
  };
  std::ifstream list(std::string(QV_SOURCE_DIR) + "/data/naming/names-dev.tsv");
  // A fatal check: with an unopened file the loop would read nothing, and the floor at the end
  // would fail without telling why.
  ASSERT_TRUE(list) << "data/naming/names-dev.tsv";
  std::string line;
  // The first line is dropped as column headings. A list without such a line would lose its first
  // structure.
  std::getline(list, line);
  std::map<std::string, std::array<int, 3>> by_class;  // equal, alternative, declined
  while (std::getline(list, line)) {
    // The first three tab-separated columns are class, name and SMILES; further columns are
    // ignored.
    std::istringstream fields(line);
    std::string cls, name, smiles;
    std::getline(fields, cls, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, smiles, '\t');
    // parse_smiles runs before name_or_empty is entered, so its exceptions are not caught there.
    // An unreadable SMILES in the list ends the test instead of passing as a declined name.
    const std::string ours = name_or_empty(parse_smiles(smiles));
    // The first use of a class creates its entry with three zeros, so no set-up per class is
    // needed.
    std::array<int, 3>& counts = by_class[cls];
    if (ours.empty()) {
      ++counts[2];
    } else if (normalised(ours) == normalised(name)) {
      ++counts[0];
    } else {
      // Listed and unlisted alternatives are both counted here; the check below tells them apart.
      ++counts[1];
      // The lookup uses the list's spelling as it stands, and our name must equal the entry
      // character by character, without normalising. "toluene" passes as "methylbenzene" but not
      // as "Methylbenzene".
      const auto it = alternatives.find(name);
      EXPECT_TRUE(it != alternatives.end() && it->second == ours) << cls << ": '" << name << "' named '" << ours << "'";
    }
  }
  int equal = 0, alternative = 0, declined = 0;
  std::ostringstream report;
  // The map is sorted by class, so the report has the same order in each run and two runs can be
  // compared directly.
  for (const auto& [cls, c] : by_class) {
    equal += c[0];
    alternative += c[1];
    declined += c[2];
    report << cls << " " << c[0] << "/" << c[1] << "/" << c[2] << "; ";
  }
  std::printf("names-dev: %d as listed, %d alternatives, %d declined (by class, as listed/alternative/declined: %s)\n",
              equal, alternative, declined, report.str().c_str());
  // Only names equal to the list's count towards this floor. A name that moves to the alternatives
  // lowers it as well, even when the table accepts it.
  EXPECT_GE(equal, 100) << "a drop here means names the namer wrote before are lost";
}

// The counters must add up: total is named plus declined, and named is read_same plus unread plus
// wrong. Only wrong fails for a single structure; the other outcomes are held by the limits at the
// end.
TEST(NamingCorpus, NciStructuresNamedDeclinedAndNeverReadBackWrong) {
  const std::string path = "/usr/share/RDKit/Data/NCI/first_5K.smi";
  QV_NEED_ORACLE(std::filesystem::exists(path), "RDKit's NCI sample (rdkit-data)");
  std::ifstream in(path);
  std::string line;
  int total = 0, named = 0, declined = 0, read_same = 0, unread = 0, wrong = 0;
  std::map<std::string, int> reasons;
  // The count is tested before the read, so no line is consumed once 3,000 structures are in.
  // Lines that do not parse are not counted, and the loop reads on to replace them.
  while (total < 3000 && std::getline(in, line)) {
    // The SMILES ends at the first blank or tab. Without either, find_first_of returns npos and
    // substr takes the whole line.
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    MoleculeGraph g;
    try {
      g = parse_smiles(smiles);
    } catch (const std::exception&) {
      continue;
    }
    ++total;
    std::string reason;
    const std::string name = name_or_empty(g, &reason);
    if (name.empty()) {
      ++declined;
      ++reasons[reason.substr(0, reason.find(':', 30))];
      continue;
    }
    ++named;
    MoleculeGraph back;
    try {
      back = name_to_graph(name);
    } catch (const std::exception&) {
      // An unreadable name shows neither that the name is right nor that it is wrong, so it is
      // counted apart and does not fail.
      ++unread;
      continue;
    }
    // Both sides are written by the same writer, because the spelling in the input line may differ
    // from the writer's for the same structure. The comparison relies on write_smiles giving one
    // text per structure, whatever the order of the atoms.
    if (write_smiles(back) == write_smiles(g)) {
      ++read_same;
    } else {
      ++wrong;
      // This failure is not fatal, so one run lists every wrong name.
      ADD_FAILURE() << smiles << " named '" << name << "' reads back as " << write_smiles(back);
    }
  }
  std::printf("NCI: %d structures, %d named (%d read back the same, %d not readable yet, %d wrong), %d declined\n", total,
              named, read_same, unread, wrong, declined);
  // A short or largely unparsable sample would make the check for zero wrong names nearly empty,
  // so the full number is required.
  EXPECT_EQ(total, 3000);
  EXPECT_EQ(wrong, 0);
  // Declining everything would also give zero wrong names; this floor rules that out.
  EXPECT_GE(named, 600) << "a drop here means structures the namer named before are lost";
}

}  // namespace
}  // namespace quorvane::naming::oc
