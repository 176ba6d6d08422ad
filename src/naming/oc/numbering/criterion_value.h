// The values that parent selection and numbering compare: an integer or a list of
// values, ordered so that smaller is better (counts of which more is better are
// negated by their producers), and criteria keys as vectors of them.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane::naming::oc {

struct CriterionValue {
  bool is_integer = true;
  int64_t value = 0;
  std::vector<CriterionValue> items;

  CriterionValue() = default;
  explicit CriterionValue(int64_t v) : is_integer(true), value(v) {}
  explicit CriterionValue(std::vector<CriterionValue> list) : is_integer(false), items(std::move(list)) {}

  // An integer 0 or a list without items.
  bool empty() const { return is_integer ? value == 0 : items.empty(); }
  // An integer sorts before every list; lists compare item by item, a proper
  // prefix first.
  bool operator<(const CriterionValue& other) const;
  bool operator==(const CriterionValue& other) const;
};

CriterionValue integer_list_value(const std::vector<int>& values);

using CriteriaKey = std::vector<CriterionValue>;
bool criterion_key_less(const CriteriaKey& a, const CriteriaKey& b);

}  // namespace quorvane::naming::oc
