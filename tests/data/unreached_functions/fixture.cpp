// Functions whose objects carry copies of standard templates with a return type
// that points to a function (a vector of hooks copied), a constructor in an
// anonymous namespace, and functions of our own, one returning a function.
#include <cstddef>
#include <vector>

namespace fixture {

using Hook = void (*)();

namespace {

struct Table {
  Table(const std::vector<Hook>& v) : all(v) {}
  std::vector<Hook> all;
};

int count_of(const Table& t) { return int(t.all.size()); }

}  // namespace

Hook hook_of(const std::vector<Hook>& hooks, std::size_t i) { return hooks.at(i); }

int copied_count(const std::vector<Hook>& hooks) {
  const Table t(hooks);
  std::vector<Hook> copy = t.all;
  copy.insert(copy.end(), hooks.begin(), hooks.end());
  return count_of(t) + int(copy.size());
}

Hook* first_slot(std::vector<Hook>& hooks) { return hooks.data(); }

}  // namespace fixture
