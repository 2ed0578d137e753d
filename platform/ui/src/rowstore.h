#pragma once
// Internal: a sequence addressed by position in which inserting or erasing
// anywhere costs about what it costs at the end. The elements lie in chunks
// of at most kMaxChunk, so a change moves the elements of one chunk and
// shifts the first positions of the chunks after it; a position is found by
// a binary search over the chunks, and the chunk found last is tried first,
// so runs over neighbouring positions do not search at all.
#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>
#include <vector>

namespace ui {

template <class T>
class RowStore {
 public:
  static constexpr int kMaxChunk = 512;

  int size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](int pos) {
    const size_t c = chunkOf(pos);
    return chunks_[c][static_cast<size_t>(pos - starts_[c])];
  }
  const T& operator[](int pos) const {
    const size_t c = chunkOf(pos);
    return chunks_[c][static_cast<size_t>(pos - starts_[c])];
  }

  // `value` at `pos` (0 to size()); the elements from `pos` on move down one.
  void insert(int pos, T value) {
    assert(pos >= 0 && pos <= size_);
    if (chunks_.empty()) {
      chunks_.emplace_back();
      starts_.push_back(0);
    }
    // A position between two chunks goes to the end of the earlier one.
    const size_t c = pos == size_ ? chunks_.size() - 1 : chunkOf(pos);
    std::vector<T>& chunk = chunks_[c];
    chunk.insert(chunk.begin() + (pos - starts_[c]), std::move(value));
    ++size_;
    shiftStarts(c + 1, 1);
    if (static_cast<int>(chunk.size()) > kMaxChunk)
      split(c);
  }

  // `count` copies of `value` at `pos`.
  void insert(int pos, int count, const T& value) {
    assert(pos >= 0 && pos <= size_ && count >= 0);
    if (count == 0)
      return;
    // Small runs go in one by one; long ones become chunks of their own.
    if (count <= kMaxChunk) {
      for (int i = 0; i < count; ++i)
        insert(pos + i, value);
      return;
    }
    size_t at = splitAt(pos);
    std::vector<std::vector<T>> made;
    for (int left = count; left > 0; left -= kMaxChunk)
      made.emplace_back(static_cast<size_t>(std::min(left, kMaxChunk)), value);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(at),
                   std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(at), made.size(), 0);
    size_ += count;
    renumberFrom(at);
  }

  // Erases `count` elements from `pos` on.
  void erase(int pos, int count = 1) {
    assert(pos >= 0 && count >= 0 && pos + count <= size_);
    while (count > 0) {
      const size_t c = chunkOf(pos);
      std::vector<T>& chunk = chunks_[c];
      const int from = pos - starts_[c];
      const int n = std::min(count, static_cast<int>(chunk.size()) - from);
      chunk.erase(chunk.begin() + from, chunk.begin() + from + n);
      size_ -= n;
      count -= n;
      if (chunk.empty()) {
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
        starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(c));
        shiftStarts(c, -n);
      } else {
        shiftStarts(c + 1, -n);
        mergeSmall(c);
      }
    }
    hint_ = 0;
  }

  void clear() {
    chunks_.clear();
    starts_.clear();
    size_ = 0;
    hint_ = 0;
  }

  // Element i becomes what element order[i] was; `order` is a permutation.
  void reorder(const std::vector<int>& order) {
    assert(static_cast<int>(order.size()) == size_);
    std::vector<T> all;
    all.reserve(static_cast<size_t>(size_));
    for (std::vector<T>& chunk : chunks_)
      std::move(chunk.begin(), chunk.end(), std::back_inserter(all));
    std::vector<T> sorted;
    sorted.reserve(all.size());
    for (int from : order)
      sorted.push_back(std::move(all[static_cast<size_t>(from)]));
    assign(std::move(sorted));
  }

  // Calls f(element) for every element in order.
  template <class F>
  void forEach(F&& f) {
    for (std::vector<T>& chunk : chunks_)
      for (T& t : chunk)
        f(t);
  }

 private:
  void assign(std::vector<T> all) {
    clear();
    for (size_t from = 0; from < all.size(); from += kMaxChunk) {
      const size_t to = std::min(all.size(), from + kMaxChunk);
      chunks_.emplace_back(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(from)),
                           std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(to)));
      starts_.push_back(static_cast<int>(from));
    }
    size_ = static_cast<int>(all.size());
  }

  size_t chunkOf(int pos) const {
    assert(pos >= 0 && pos < size_);
    const auto holds = [&](size_t c) {
      return pos >= starts_[c] && pos - starts_[c] < static_cast<int>(chunks_[c].size());
    };
    if (hint_ < chunks_.size() && holds(hint_))
      return hint_;
    if (hint_ + 1 < chunks_.size() && holds(hint_ + 1))
      return ++hint_;
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    hint_ = static_cast<size_t>(it - starts_.begin()) - 1;
    return hint_;
  }

  void shiftStarts(size_t from, int by) {
    for (size_t c = from; c < starts_.size(); ++c)
      starts_[c] += by;
  }

  void renumberFrom(size_t c) {
    for (; c < chunks_.size(); ++c)
      starts_[c] = c == 0 ? 0 : starts_[c - 1] + static_cast<int>(chunks_[c - 1].size());
    hint_ = 0;
  }

  // Halves a chunk grown past the limit.
  void split(size_t c) {
    std::vector<T>& chunk = chunks_[c];
    const size_t half = chunk.size() / 2;
    std::vector<T> tail(std::make_move_iterator(chunk.begin() + static_cast<std::ptrdiff_t>(half)),
                        std::make_move_iterator(chunk.end()));
    chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(half), chunk.end());
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(c) + 1,
                   starts_[c] + static_cast<int>(half));
    hint_ = 0;
  }

  // Makes `pos` the start of a chunk (or the end); answers that chunk's index.
  size_t splitAt(int pos) {
    if (pos == size_)
      return chunks_.size();
    const size_t c = chunkOf(pos);
    const int from = pos - starts_[c];
    if (from == 0)
      return c;
    std::vector<T>& chunk = chunks_[c];
    std::vector<T> tail(std::make_move_iterator(chunk.begin() + from),
                        std::make_move_iterator(chunk.end()));
    chunk.erase(chunk.begin() + from, chunk.end());
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(c) + 1, pos);
    hint_ = 0;
    return c + 1;
  }

  // A chunk shrunk to a quarter joins its next neighbour when both fit in one.
  void mergeSmall(size_t c) {
    if (static_cast<int>(chunks_[c].size()) >= kMaxChunk / 4 || c + 1 >= chunks_.size())
      return;
    std::vector<T>& next = chunks_[c + 1];
    if (static_cast<int>(chunks_[c].size() + next.size()) > kMaxChunk)
      return;
    std::vector<T>& chunk = chunks_[c];
    std::move(next.begin(), next.end(), std::back_inserter(chunk));
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1);
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(c) + 1);
    hint_ = 0;
  }

  std::vector<std::vector<T>> chunks_;
  std::vector<int> starts_;  // the position of each chunk's first element
  int size_ = 0;
  mutable size_t hint_ = 0;
};

}  // namespace ui
