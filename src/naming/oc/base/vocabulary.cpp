/*
 * Turns counts, chain lengths, bond kinds and element symbols into the words names are built from.
 * Each lookup tries a constant table first. Where numbers run past the table, composed_numeral
 * builds the word from units, tens and hundreds, and the result is kept in a cache of the calling
 * thread. Lookups return references into these maps, and an input with no word raises an error
 * instead of giving an empty one.
 */
#include "naming/oc/base/vocabulary.h"

#include <stdexcept>
#include <tuple>
#include <utility>

namespace quorvane::naming::oc {
namespace {

// The index is the digit itself. The empty first entry lets round numbers such as 30 be composed
// without a special case.
const char* const kUnits[] = {"", "hen", "do", "tri", "tetra", "penta", "hexa", "hepta", "octa", "nona"};
// Entries 0 to 2 are not read: numbers below 21 do not come here, and the twenties are composed
// separately with "cosa".
const char* const kTens[] = {"", "", "", "triaconta", "tetraconta", "pentaconta", "hexaconta", "heptaconta",
                             "octaconta", "nonaconta"};
const char* const kHundreds[] = {"", "hecta", "dicta", "tricta", "tetracta", "pentacta", "hexacta", "heptacta",
                                 "octacta", "nonacta"};

}  // namespace

// Declared noreturn, which the callers rely on: composed_numeral ends with this call and has no
// return after it, and the lookups dereference their iterator right behind the check.
void raise_vocab_error(const std::string& message) { throw std::runtime_error("oc_vocab: " + message); }

// Built once, under the language's thread-safe initialisation of local statics, and never deleted,
// so references into it stay valid even while other static objects are destroyed at exit. The
// other tables here follow the same scheme.
const std::map<int32_t, MultiplierEntry>& multiplier_table() {
  static const std::map<int32_t, MultiplierEntry>* table = [] {
    static const char* const rows[][2] = {
        {"di", "bis"},           {"tri", "tris"},           {"tetra", "tetrakis"},     {"penta", "pentakis"},
        {"hexa", "hexakis"},     {"hepta", "heptakis"},     {"octa", "octakis"},       {"nona", "nonakis"},
        {"deca", "decakis"},     {"undeca", "undecakis"},   {"dodeca", "dodecakis"},   {"trideca", "tridecakis"},
        {"tetradeca", "tetradecakis"}, {"pentadeca", "pentadecakis"}, {"hexadeca", "hexadecakis"},
        {"heptadeca", "heptadecakis"}, {"octadeca", "octadecakis"}, {"nonadeca", "nonadecakis"},
        {"icosa", "icosakis"}};
    auto* t = new std::map<int32_t, MultiplierEntry>;
    // The count comes from the position: row 0 is 2 and row 18 is 20. Inserting or reordering a
    // row shifts the words behind it.
    for (int32_t i = 0; i < 19; ++i) t->emplace(i + 2, MultiplierEntry{i + 2, rows[i][0], rows[i][1]});
    return t;
  }();
  return *table;
}

const std::map<int32_t, AlkaneStemEntry>& alkane_stem_table() {
  static const std::map<int32_t, AlkaneStemEntry>* table = [] {
    static const char* const stems[] = {"meth",     "eth",      "prop",     "but",      "pent",     "hex",
                                        "hept",     "oct",      "non",      "dec",      "undec",    "dodec",
                                        "tridec",   "tetradec", "pentadec", "hexadec",  "heptadec", "octadec",
                                        "nonadec",  "icos",     "henicos",  "docos",    "tricos",   "tetracos",
                                        "pentacos", "hexacos",  "heptacos", "octacos",  "nonacos",  "triacont"};
    auto* t = new std::map<int32_t, AlkaneStemEntry>;
    // Position i holds the stem for i + 1 carbons, so the list must stay gapless from 1 to 30; the
    // first four are the retained stems.
    for (int32_t i = 0; i < 30; ++i) t->emplace(i + 1, AlkaneStemEntry{i + 1, stems[i], i < 4});
    return t;
  }();
  return *table;
}

const std::map<std::string, BondInfixEntry>& bond_type_table() {
  static const std::map<std::string, BondInfixEntry>* table = [] {
    static const char* const counts[] = {"di", "tri", "tetra", "penta", "hexa", "hepta", "octa", "nona", "deca"};
    auto* t = new std::map<std::string, BondInfixEntry>;
    // The only kind with a parent_infix, and the only one without multiplied forms.
    t->emplace("single", BondInfixEntry{"single", 1, "an", "an", false, {}});
    for (const auto& [name, order, infix] :
         {std::tuple<const char*, int32_t, const char*>{"double", 2, "en"}, {"triple", 3, "yn"}}) {
      BondInfixEntry e{name, order, "", infix, true, {}};
      // Fills counts 2 to 10: for double bonds i = 0 gives "a" + "di" + "en" = "adien".
      for (int32_t i = 0; i < 9; ++i) e.multiplied.emplace(i + 2, std::string("a") + counts[i] + infix);
      t->emplace(name, std::move(e));
    }
    return t;
  }();
  return *table;
}

const std::map<std::string, ElementVocabEntry>& element_table() {
  static const std::map<std::string, ElementVocabEntry>* table = [] {
    struct Row {
      const char *symbol, *name;
      int32_t z, bonding;
      const char* replacement;
      int32_t seniority;
      const char* substituent;
    };
    static const Row rows[] = {
        {"H", "hydrogen", 1, 1, nullptr, 0, "hydro"},          {"B", "boron", 5, 3, "bora", 18, "boryl"},
        {"C", "carbon", 6, 4, nullptr, 0, nullptr},             {"N", "nitrogen", 7, 3, "aza", 9, "amino"},
        {"O", "oxygen", 8, 2, "oxa", 5, "oxy"},                 {"F", "fluorine", 9, 1, "fluora", 1, "fluoro"},
        {"Al", "aluminium", 13, 3, "alumina", 19, "alumanyl"},  {"Si", "silicon", 14, 4, "sila", 14, "silyl"},
        {"P", "phosphorus", 15, 3, "phospha", 10, "phosphanyl"}, {"S", "sulfur", 16, 2, "thia", 6, "sulfanyl"},
        {"Cl", "chlorine", 17, 1, "chlora", 2, "chloro"},       {"Ga", "gallium", 31, 3, "galla", 20, "gallanyl"},
        {"Ge", "germanium", 32, 4, "germa", 15, "germyl"},      {"As", "arsenic", 33, 3, "arsa", 11, "arsanyl"},
        {"Se", "selenium", 34, 2, "selena", 7, "selanyl"},      {"Br", "bromine", 35, 1, "broma", 3, "bromo"},
        {"Sn", "tin", 50, 4, "stanna", 16, "stannyl"},          {"Sb", "antimony", 51, 3, "stiba", 12, "stibanyl"},
        {"Te", "tellurium", 52, 2, "tellura", 8, "tellanyl"},   {"I", "iodine", 53, 1, "ioda", 4, "iodo"},
        {"Pb", "lead", 82, 4, "plumba", 17, "plumbyl"},         {"Bi", "bismuth", 83, 3, "bisma", 13, "bismuthanyl"},
        {"Li", "lithium", 3, 1, "litha", 87, nullptr},          {"Na", "sodium", 11, 1, "natra", 88, nullptr},
        {"K", "potassium", 19, 1, "potassa", 89, nullptr},      {"Mg", "magnesium", 12, 2, "magnesa", 82, nullptr},
        {"Ca", "calcium", 20, 2, "calca", 83, nullptr},
    };
    auto* t = new std::map<std::string, ElementVocabEntry>;
    for (const Row& r : rows) {
      ElementVocabEntry e;
      e.symbol = r.symbol;
      e.name = r.name;
      e.atomic_number = r.z;
      e.bonding_number = r.bonding;
      // A null word in the row leaves the text empty and its flag false. Callers should test the
      // flag, because a seniority of 0 here means absent, not most senior.
      if (r.replacement) {
        e.replacement_prefix = r.replacement;
        e.has_replacement_prefix = e.has_replacement_seniority = true;
        e.replacement_seniority = r.seniority;
      }
      if (r.substituent) {
        e.substituent_prefix = r.substituent;
        e.has_substituent_prefix = true;
      }
      // The key is copied before the entry is moved from, since a pair initialises its first
      // member before its second.
      t->emplace(e.symbol, std::move(e));
    }
    return t;
  }();
  return *table;
}

// Puts the smaller part in front: 35 is "penta" + "triaconta", and 235 is "pentatriaconta" +
// "dicta". Numbers from 1 to 20 are out of range here, as the multiplier table covers 2 to 20.
std::string composed_numeral(int32_t n) {
  if (n >= 21 && n <= 99) {
    const int32_t u = n % 10, t = n / 10;
    // The twenties join the unit to "cosa", as in 22 = "docosa"; 21 keeps the i and is spelled
    // out.
    if (t == 2) return n == 21 ? "henicosa" : std::string(kUnits[u]) + "cosa";
    return std::string(kUnits[u]) + kTens[t];
  }
  if (n >= 100 && n <= 999) {
    const int32_t c = n % 100;
    std::string lead;
    // Remainders 1 and 2 are handled apart because the multiplier table has no 1 and gives "di"
    // for 2, where a numeral takes "do": 102 is "dohecta". A remainder of 0 adds nothing, so 100
    // is "hecta".
    if (c == 1) lead = "hen";
    else if (c == 2) lead = "do";
    else if (c >= 3 && c <= 20) lead = simple_multiplier(c);
    else if (c >= 21) lead = composed_numeral(c);
    return lead + kHundreds[n / 100];
  }
  raise_vocab_error("composed numeral out of range: " + std::to_string(n));
}

// From 21 on, the simple form is the numeral and the complex one adds "kis": 22 gives "docosa" and
// "docosakis". Counts 0 and 1 have no multiplier and raise the error.
const MultiplierEntry& multiplier_entry(int32_t count) {
  const auto& table = multiplier_table();
  if (const auto it = table.find(count); it != table.end()) return it->second;
  if (count < 21 || count > 999) raise_vocab_error("no multiplier for count " + std::to_string(count));
  // A returned reference points into this thread's map and stays valid as it grows, but not beyond
  // the end of the thread.
  thread_local std::map<int32_t, MultiplierEntry> cache;
  auto it = cache.find(count);
  if (it == cache.end()) {
    const std::string numeral = composed_numeral(count);
    it = cache.emplace(count, MultiplierEntry{count, numeral, numeral + "kis"}).first;
  }
  return it->second;
}

const std::string& simple_multiplier(int32_t count) { return multiplier_entry(count).simple; }
const std::string& complex_multiplier(int32_t count) { return multiplier_entry(count).complex; }

const AlkaneStemEntry& alkane_stem_entry(int32_t length) {
  const auto& table = alkane_stem_table();
  if (const auto it = table.find(length); it != table.end()) return it->second;
  if (length < 31 || length > 999) raise_vocab_error("no stem for length " + std::to_string(length));
  thread_local std::map<int32_t, AlkaneStemEntry> cache;
  auto it = cache.find(length);
  if (it == cache.end()) {
    std::string numeral = composed_numeral(length);
    // Drops the final a that composed numerals end in: 31 goes from "hentriaconta" to the stem
    // "hentriacont".
    numeral.pop_back();
    it = cache.emplace(length, AlkaneStemEntry{length, numeral, false}).first;
  }
  return it->second;
}

const std::string& alkane_stem(int32_t length) { return alkane_stem_entry(length).stem; }

const BondInfixEntry& bond_type_entry(const std::string& name) {
  const auto& table = bond_type_table();
  const auto it = table.find(name);
  if (it == table.end()) raise_vocab_error("no bond type '" + name + "'");
  return it->second;
}

const std::string& bond_infix(const std::string& name, int32_t count) {
  const BondInfixEntry& e = bond_type_entry(name);
  if (count == 1) return e.infix;
  if (const auto it = e.multiplied.find(count); it != e.multiplied.end()) return it->second;
  // Counts up to 10 that were not found above have no infix, for example 0. From 11 to 999 the
  // infix is composed below in the same form as the table's: "a" + "undeca" + "en".
  if (count <= 10 || count >= 1000)
    raise_vocab_error("no " + name + " infix for count " + std::to_string(count));
  thread_local std::map<std::pair<std::string, int32_t>, std::string> cache;
  // The key needs the bond kind as well as the count, since double and triple bonds share one
  // cache.
  const auto key = std::make_pair(name, count);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, "a" + simple_multiplier(count) + e.infix).first;
  return it->second;
}

const ElementVocabEntry& element_entry(const std::string& symbol) {
  const auto& table = element_table();
  // Both calls return the same map, so this iterator may be compared with table.end().
  const auto it = element_table().find(symbol);
  if (it == table.end()) raise_vocab_error("unknown element '" + symbol + "'");
  return it->second;
}

}  // namespace quorvane::naming::oc
