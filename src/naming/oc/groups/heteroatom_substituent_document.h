// Readers of the heteroatom substituent document: the prefix words of a
// heteroatom centre by the number of oxygens it absorbs, and the whole prefix of
// an oxoacid centre by its element and ligand counts. The empty text means "no
// prefix"; the namers then fall back to their own words.
#pragma once

#include <string>

#include "naming/oc/ring_systems/oxoacid_centres.h"

namespace quorvane::naming::oc {

std::string unsubstituted_prefix(const std::string& symbol, int count);
std::string ligand_deficient_prefix(const std::string& symbol, int count);
// The first class row whose element and five ligand counts match.
std::string central_oxo_class_prefix(const OxoacidCentre& centre);

}  // namespace quorvane::naming::oc
