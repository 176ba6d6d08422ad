/*
 * Orders criterion values and the keys made of them. Integers and lists meet in one comparison,
 * which recurses through nested lists, and equality is derived from it.
 */
#include "naming/oc/numbering/criterion_value.h"

#include <algorithm>

namespace quorvane::naming::oc {
namespace {

// Needs only operator< of T, so it serves items and whole keys alike. With equal leading items the
// shorter list wins: {1, 2} sorts before {1, 2, 0}.
template <class T>
bool lexicographic_less(const std::vector<T>& a, const std::vector<T>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] < b[i]) return true;
    if (b[i] < a[i]) return false;
  }
  return a.size() < b.size();
}

}  // namespace

bool CriterionValue::operator<(const CriterionValue& o) const {
  if (is_integer && o.is_integer) return value < o.value;
  if (is_integer != o.is_integer) return is_integer;
  return lexicographic_less(items, o.items);
}

bool CriterionValue::operator==(const CriterionValue& o) const { return !(*this < o) && !(o < *this); }

CriterionValue integer_list_value(const std::vector<int>& values) {
  std::vector<CriterionValue> items;
  items.reserve(values.size());
  for (const int v : values) items.emplace_back(int64_t(v));
  return CriterionValue(std::move(items));
}

bool criterion_key_less(const CriteriaKey& a, const CriteriaKey& b) { return lexicographic_less(a, b); }

}  // namespace quorvane::naming::oc
