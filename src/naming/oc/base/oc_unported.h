// How the structure-to-name generator declines a structure, and the metals whose
// ions and hydrides it names.
#pragma once

#include <stdexcept>
#include <string>


namespace quorvane::naming::oc {

// Thrown for every structure the generator declines; callers catch std::exception.
class OcUnported : public std::runtime_error {
 public:
  explicit OcUnported(const std::string& text) : std::runtime_error("vadezedevuv port (unported): " + text) {}
};

struct MetalEntry {
  const char* symbol;
  const char* name;
  int fixed_charge;  // 0: the name takes an oxidation-state numeral
};

const MetalEntry* metal_entry(const std::string& symbol);
// "sodium" for Na at +1, "iron(III)" for Fe at +3; "" when the metal takes no
// such state.
std::string metal_cation_name(const MetalEntry& metal, int charge);

}  // namespace quorvane::naming::oc
