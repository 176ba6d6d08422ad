// The fixed word stock of the structure-to-name generator: multiplying prefixes,
// numerals above twenty, alkane stems, bond infixes and element words. Built from
// constants on first use; counts and lengths beyond the tables are composed once per
// thread and served from that thread's cache. Failures: std::runtime_error
// "oc_vocab: " + message.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace quorvane::naming::oc {

struct MultiplierEntry {
  int32_t count = 0;
  std::string simple;   // "di" (simple substituents)
  std::string complex;  // "bis" (complex entities)
};

struct AlkaneStemEntry {
  int32_t length = 0;
  std::string stem;
  bool retained_stem = false;  // meth, eth, prop, but
};

struct BondInfixEntry {
  std::string name;
  int32_t order = 0;
  std::string parent_infix;
  std::string infix;
  bool multipliable = false;
  std::map<int32_t, std::string> multiplied;
};

struct ElementVocabEntry {
  std::string symbol;
  std::string name;
  int32_t atomic_number = 0;
  int32_t bonding_number = 0;
  std::string replacement_prefix;
  bool has_replacement_prefix = false;
  int32_t replacement_seniority = 0;
  bool has_replacement_seniority = false;
  std::string substituent_prefix;
  bool has_substituent_prefix = false;
};

const std::map<int32_t, MultiplierEntry>& multiplier_table();
const std::map<int32_t, AlkaneStemEntry>& alkane_stem_table();
const std::map<std::string, BondInfixEntry>& bond_type_table();
const std::map<std::string, ElementVocabEntry>& element_table();

// Counts 2 to 999 ("no multiplier for count N" otherwise).
const MultiplierEntry& multiplier_entry(int32_t count);
const std::string& simple_multiplier(int32_t count);
const std::string& complex_multiplier(int32_t count);
// The numeral of 21 to 999 ("henicosa", "hecta", ...).
std::string composed_numeral(int32_t count);
// Lengths 1 to 999.
const AlkaneStemEntry& alkane_stem_entry(int32_t length);
const std::string& alkane_stem(int32_t length);
const BondInfixEntry& bond_type_entry(const std::string& name);
// The infix of count bonds of a kind ("en", "adien", "aundecaen", ...).
const std::string& bond_infix(const std::string& name, int32_t count);
const ElementVocabEntry& element_entry(const std::string& symbol);

[[noreturn]] void raise_vocab_error(const std::string& message);

}  // namespace quorvane::naming::oc
