#include "chem/canonical/search_records.h"

namespace quorvane::canonical {

namespace {

// Scratch stays allocated between searches (growing it again costs page faults
// on every search of a large structure) unless it holds more than this.
constexpr size_t kKeptScratchBytes = size_t(8) << 20;

template <class T>
size_t bytes_of(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

// The arrays of the scratch that grow with the structure and its search.
size_t retained_bytes(const Scratch& s) {
  size_t total = bytes_of(s.inv_flat) + bytes_of(s.all_children) + bytes_of(s.all_sigs) +
                 bytes_of(s.all_maps) + bytes_of(s.memo_ints) + bytes_of(s.memo_bytes) +
                 bytes_of(s.memo_nodes) + bytes_of(s.memo_frames) + bytes_of(s.image_cert) +
                 bytes_of(s.mine) + bytes_of(s.spare_frames) + bytes_of(s.invariant_ranks) +
                 bytes_of(s.invariant_sigs);
  for (const SearchFrame& f : s.spare_frames)
    total += bytes_of(f.candidates) + bytes_of(f.children) + bytes_of(f.sigs) + bytes_of(f.maps) +
             bytes_of(f.seq) + bytes_of(f.child_at) + bytes_of(f.discrete) + bytes_of(f.sig_slice) +
             bytes_of(f.map_at) + bytes_of(f.visit) + bytes_of(f.explored_twins);
  for (const std::shared_ptr<Leaf>& l : s.leaf_pool)
    total += bytes_of(l->path) + bytes_of(l->cert) + bytes_of(l->ranks) + bytes_of(l->seq);
  return total;
}

}  // namespace

ScratchLease::ScratchLease() {
  thread_local Scratch shared;
  if (shared.busy) {
    own_ = std::make_unique<Scratch>();
    scratch_ = own_.get();
  } else {
    scratch_ = &shared;
  }
  scratch_->busy = true;
}

ScratchLease::~ScratchLease() {
  if (retained_bytes(*scratch_) > kKeptScratchBytes) *scratch_ = Scratch{};
  scratch_->busy = false;
}

}  // namespace quorvane::canonical
