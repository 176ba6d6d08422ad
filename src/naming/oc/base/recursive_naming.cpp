#include "naming/oc/base/recursive_naming.h"

namespace quorvane::naming::oc {

bool& isotope_citation_enabled() {
  thread_local bool enabled = false;
  return enabled;
}

std::set<int>& isotope_cited_atoms() {
  thread_local std::set<int> cited;
  return cited;
}

}  // namespace quorvane::naming::oc
