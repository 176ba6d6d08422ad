// Prefixes of branches rooted at phosphorus, selenium, tellurium, boron, silicon
// or a halogen: phosphanyl and its oxide and oxoacid forms, selanyl and tellanyl
// with their oxo and lambda forms, silyl and boryl, and the lambda forms of
// substituted halogens. A substituent that cannot be named empties the text, so
// the branch is declined rather than named without it.
#pragma once

#include <set>
#include <string>

#include "naming/oc/base/molecule.h"
#include "naming/oc/base/recursive_naming.h"

namespace quorvane::naming::oc {

std::string phosphorus_centred_prefix(const Molecule& molecule, int phosphorus,
                                      const std::set<int>& excluded, int attachment,
                                      const SubstituentNamer& namer);
// Se with "selanyl", "selenoxo" and the simple selanyl names; Te with "tellanyl",
// "telluroxo" and no simple names.
std::string chalcogen_centred_prefix(const Molecule& molecule, int centre,
                                     const std::set<int>& excluded, int attachment,
                                     const std::set<std::string>& simple, const std::string& stem,
                                     const std::string& oxo_form, const SubstituentNamer& namer);
std::string boron_silicon_centred_prefix(const Molecule& molecule, int centre,
                                         const std::set<int>& excluded, int attachment,
                                         const SubstituentNamer& namer);
std::string halogen_centred_prefix(const Molecule& molecule, int halogen,
                                   const std::set<int>& excluded, int attachment,
                                   const SubstituentNamer& namer);

}  // namespace quorvane::naming::oc
