#include "naming/n2s/parse/fixed_name_tables.h"

namespace quorvane::naming {
namespace {

std::string lower_az(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace

const std::vector<FixedNameRow>& cuprate_table() {
  static const std::vector<FixedNameRow> table = [] {
    static constexpr std::pair<const char*, const char*> kGroups[] = {
        {"methyl", "C"},          {"ethyl", "CC"},          {"propyl", "CCC"},
        {"isopropyl", "C(C)C"},   {"butyl", "CCCC"},        {"sec-butyl", "C(C)CC"},
        {"isobutyl", "CC(C)C"},   {"tert-butyl", "C(C)(C)C"}, {"pentyl", "CCCCC"},
        {"hexyl", "CCCCCC"},      {"phenyl", "c1ccccc1"},   {"benzyl", "Cc1ccccc1"},
        {"vinyl", "C=C"},         {"allyl", "CC=C"}};
    std::vector<FixedNameRow> rows;
    for (const auto& [g, s] : kGroups)
      rows.push_back({std::string("lithium di") + g + "cuprate",
                      std::string("[Li+].[Cu-](") + s + ")" + s});
    return rows;
  }();
  return table;
}

const std::vector<FixedNameRow>& small_molecule_table() {
  static const std::vector<FixedNameRow> table = {
      {"dihydrogen", "[H][H]"},
      {"dinitrogen", "N#N"},
      {"dioxygen", "O=O"},
      {"difluorine", "FF"},
      {"dichlorine", "ClCl"},
      {"dibromine", "BrBr"},
      {"diiodine", "II"},
      {"ozone", "O=[O+][O-]"},
      {"carbon", "[C]"},
      {"carbon monoxide", "[C-]#[O+]"},
      {"carbon dioxide", "O=C=O"},
      {"carbon disulfide", "S=C=S"},
      {"sulfur dioxide", "O=S=O"},
      {"sulfur trioxide", "O=S(=O)=O"},
      {"thionyl chloride", "O=S(Cl)Cl"},
      {"silicon dioxide", "O=[Si]=O"},
      {"hydrogen peroxide", "OO"},
      {"boric acid", "OB(O)O"},
      // Telluric acid is the ortho acid Te(OH)6; the tellurate stem keeps TeO4.
      {"telluric acid", "O[Te](O)(O)(O)(O)O"},
      {"orthotelluric acid", "O[Te](O)(O)(O)(O)O"},
      {"phosphorous acid", "OP(O)O"},
      {"phosphonic acid", "O=[PH](O)O"},
      {"phosphoronitridic acid", "N#P(O)O"},
      {"hexafluorophosphoric acid", "F[P-](F)(F)(F)(F)F.[H+]"},
      {"hexafluorosilicic acid", "F[Si-2](F)(F)(F)(F)F.[H+].[H+]"},
      {"hydroxylamine", "NO"},
      {"silylamine", "N[SiH3]"},
      {"sodium peroxide", "[O-][O-].[Na+].[Na+]"},
  };
  return table;
}

const std::vector<FixedNameRow>& named_compound_table() {
  // The platinum ammines carry their three hydrogens in brackets: a plain N bonded
  // to platinum reads as NH2 and would give the wrong formula.
  static const std::string kTetrakis =
      "[Pd].P(c1ccccc1)(c1ccccc1)c1ccccc1.P(c1ccccc1)(c1ccccc1)c1ccccc1."
      "P(c1ccccc1)(c1ccccc1)c1ccccc1.P(c1ccccc1)(c1ccccc1)c1ccccc1";
  static const std::string kCeric =
      "[NH4+].[NH4+].[Ce+4].[O-][N+]([O-])=O.[O-][N+]([O-])=O.[O-][N+]([O-])=O.[O-][N+]([O-])=O."
      "[O-][N+]([O-])=O.[O-][N+]([O-])=O";
  static const std::string kCalciumEdetate =
      "[Na+].[Na+].[Ca+2].[O-]C(=O)CN(CC([O-])=O)CCN(CC([O-])=O)CC([O-])=O";
  static const std::vector<FixedNameRow> table = {
      {"cisplatin", "[NH3][Pt]([NH3])(Cl)Cl"},
      {"cis-diamminedichloroplatinum(II)", "[NH3][Pt]([NH3])(Cl)Cl"},
      {"carboplatin", "[NH3][Pt]1([NH3])OC(=O)C2(CCC2)C(=O)O1"},
      {"oxaliplatin", "O=C1O[Pt]2(OC1=O)[NH2][C@@H]1CCCC[C@H]1[NH2]2"},
      {"tetrakis(triphenylphosphine)palladium(0)", kTetrakis},
      {"tetrakis(triphenylphosphine)palladium", kTetrakis},
      {"palladium(II) acetate", "CC(=O)O[Pd]OC(=O)C"},
      {"palladium acetate", "CC(=O)O[Pd]OC(=O)C"},
      {"ferrocene", "[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1"},
      // Read by its words the rings would be sigma-bonded cyclopentadienes.
      {"dicyclopentadienyliron", "[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1"},
      {"bis(cyclopentadienyl)iron", "[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1"},
      // The double salts chemists name with no counts: the words would give one of
      // each cation ((NH4)Ce(NO3)5, NaCa(H-EDTA)), not the formula they mean.
      {"ceric ammonium nitrate", kCeric},
      {"ammonium ceric nitrate", kCeric},
      {"ammonium cerium(IV) nitrate", kCeric},
      {"cerium(IV) ammonium nitrate", kCeric},
      {"ammonium hexanitratocerate(IV)", kCeric},
      {"sodium calcium edetate", kCalciumEdetate},
      // Na2CO3.NaHCO3, whose "sesqui" counts no ion of the formula.
      {"sodium sesquicarbonate", "[Na+].[Na+].[Na+].OC([O-])=O.[O-]C([O-])=O"},
      {"calcium disodium edetate", kCalciumEdetate},
      {"edetate calcium disodium", kCalciumEdetate},
      // The reagent's long-used name (DPPA): it is diphenyl phosphorazidate, the
      // azide of diphenyl phosphate, not the phosphinic azide its words would give.
      {"diphenylphosphoryl azide", "[N-]=[N+]=NP(=O)(Oc1ccccc1)Oc1ccccc1"},
      // The 8-aza purine bases, in the 9H form their parents read in.
      {"8-azaguanine", "Nc1nc2[nH]nnc2c(=O)[nH]1"},
      {"8-azaadenine", "Nc1ncnc2[nH]nnc12"},
      {"8-azahypoxanthine", "O=c1[nH]cnc2[nH]nnc12"},
      // The BODIPY core: boron takes both ring nitrogens, one of them as the
      // iminium its two fluorines leave.
      {"4,4-difluoro-4-bora-3a,4a-diaza-s-indacene", "F[B-]1(F)n2cccc2C=C2C=CC=[N+]12"},
      // The trade name of trichloromethanesulfenyl chloride: read by its words it
      // would be trichloromethanethiol, a compound it does not name.
      {"perchloromethyl mercaptan", "ClSC(Cl)(Cl)Cl"},
      // The explosive's long-used name: read by its words the unlocanted nitro
      // groups could stand on the ring or the methyl.
      {"trinitrotoluene", "Cc1c(cc(cc1[N+](=O)[O-])[N+](=O)[O-])[N+](=O)[O-]"},
      // The monomer of the conducting polymer: chemists mean the 3,4-compound by the
      // bare name (read by its words the bridge could span 2,3 or 3,4).
      {"ethylenedioxythiophene", "C1COc2cscc2O1"},
      {"TEMPO", "CC1(C)CCCC(C)(C)N1[O]"},
      {"2,2,6,6-tetramethylpiperidine-1-oxyl", "CC1(C)CCCC(C)(C)N1[O]"},
      {"(2,2,6,6-tetramethylpiperidin-1-yl)oxyl", "CC1(C)CCCC(C)(C)N1[O]"},
  };
  return table;
}

const std::vector<FixedNameRow>& special_name_table() {
  static const std::vector<FixedNameRow> table = {
      {"borontrifluorideetherate", "B(F)(F)F.CCOCC"},
      {"borontrifluoridediethyletherate", "B(F)(F)F.CCOCC"},
      {"borontrifluoridediethylether", "B(F)(F)F.CCOCC"},
      {"borontrifluoridediethylethercomplex", "B(F)(F)F.CCOCC"},
      {"bf3etherate", "B(F)(F)F.CCOCC"},
      {"bf3oet2", "B(F)(F)F.CCOCC"},
      {"borontrifluoridedimethyletherate", "B(F)(F)F.COC"},
      {"borontrifluoridedimethylether", "B(F)(F)F.COC"},
      {"borontrifluoridetetrahydrofurancomplex", "B(F)(F)F.C1CCOC1"},
      {"borontrifluoridethfcomplex", "B(F)(F)F.C1CCOC1"},
  };
  return table;
}

std::string lookup_fixed_name(std::string_view n) {
  if (n.size() >= 7 && n.find("cuprate") != std::string_view::npos)
    for (const FixedNameRow& row : cuprate_table())
      if (row.name == n) return row.smiles;
  for (const FixedNameRow& row : small_molecule_table())
    if (row.name == n) return row.smiles;
  const std::string key = lower_az(n);
  for (const FixedNameRow& row : named_compound_table())
    if (lower_az(row.name) == key) return row.smiles;
  return {};
}

std::string special_name_key(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') key += char(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
  }
  return key;
}

bool lookup_special_name(std::string_view name, std::string& smiles) {
  const std::string key = special_name_key(name);
  for (const FixedNameRow& row : special_name_table())
    if (row.name == key) {
      smiles = row.smiles;
      return true;
    }
  return false;
}

}  // namespace quorvane::naming
