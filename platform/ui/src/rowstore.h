#pragma once
// Internal: a sequence addressed by position in which inserting or erasing
// anywhere costs about what it costs at the end. The elements lie in chunks
// of at most kMaxChunk; a chunk keeps room before its first element, so it
// takes an element at either end without moving the others and moves at
// most half of them for one in the middle. A change then shifts the first
// positions of the chunks after it. A position is found by a binary search
// over the chunks, and the chunk found last is tried first, so runs over
// neighbouring positions do not search at all.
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
    return chunks_[c][pos - starts_[c]];
  }
  const T& operator[](int pos) const {
    const size_t c = chunkOf(pos);
    return chunks_[c][pos - starts_[c]];
  }

  // `value` at `pos` (0 to size()); the elements from `pos` on move down one.
  void insert(int pos, T value) {
    assert(pos >= 0 && pos <= size_);
    if (chunks_.empty()) {
      chunks_.emplace_back();
      starts_.push_back(0);
    }
    // The end goes to the last chunk; a position where a chunk starts goes
    // to the front of that chunk.
    const size_t c = pos == size_ ? chunks_.size() - 1 : chunkOf(pos);
    chunks_[c].insert(pos - starts_[c], std::move(value));
    ++size_;
    shiftStarts(c + 1, 1);
    if (chunks_[c].size() > kMaxChunk)
      split(c);
  }

  // `count` copies of `value` at `pos`.
  void insert(int pos, int count, const T& value) {
    assert(pos >= 0 && pos <= size_ && count >= 0);
    // Short runs go in one by one; long ones become chunks of their own.
    if (count <= kMaxChunk) {
      for (int i = 0; i < count; ++i)
        insert(pos + i, value);
      return;
    }
    const size_t at = splitAt(pos);
    std::vector<Chunk> made;
    for (int left = count; left > 0; left -= kMaxChunk)
      made.emplace_back(std::min(left, kMaxChunk), value);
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
      const int from = pos - starts_[c];
      const int n = std::min(count, chunks_[c].size() - from);
      chunks_[c].erase(from, n);
      size_ -= n;
      count -= n;
      if (chunks_[c].size() == 0) {
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
        starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(c));
        shiftStarts(c, -n);
      } else {
        shiftStarts(c + 1, -n);
        mergeSmall(c);
      }
      hint_ = 0;
    }
  }

  void clear() {
    chunks_.clear();
    starts_.clear();
    size_ = 0;
    hint_ = 0;
  }

  // Element i becomes what element order[i] was; `order` is a permutation.
  // In place, one cycle of the permutation after another: each element
  // moves once and no second copy of the rows is made.
  void reorder(const std::vector<int>& order) {
    assert(static_cast<int>(order.size()) == size_);
    std::vector<bool> placed(order.size());
    for (int start = 0; start < size_; ++start) {
      if (placed[static_cast<size_t>(start)] || order[static_cast<size_t>(start)] == start)
        continue;
      T first = std::move((*this)[start]);
      int to = start;
      for (int from = order[static_cast<size_t>(to)]; from != start;
           from = order[static_cast<size_t>(to)]) {
        (*this)[to] = std::move((*this)[from]);
        placed[static_cast<size_t>(to)] = true;
        to = from;
      }
      (*this)[to] = std::move(first);
      placed[static_cast<size_t>(to)] = true;
    }
  }

  // Calls f(element) for every element in order.
  template <class F>
  void forEach(F&& f) {
    for (Chunk& chunk : chunks_)
      for (int i = 0; i < chunk.size(); ++i)
        f(chunk[i]);
  }

 private:
  // A run of elements with room before the first ([0, head_) of items_).
  class Chunk {
   public:
    Chunk() = default;
    Chunk(int count, const T& value) : items_(static_cast<size_t>(count), value) {}
    template <class It>
    Chunk(It first, It last)
        : items_(std::make_move_iterator(first), std::make_move_iterator(last)) {}

    int size() const { return static_cast<int>(items_.size()) - head_; }
    T& operator[](int i) { return items_[static_cast<size_t>(head_ + i)]; }
    const T& operator[](int i) const { return items_[static_cast<size_t>(head_ + i)]; }

    void insert(int i, T value) {
      if (i <= size() / 2 && size() > 0) {
        // The elements before `i` move one towards the front.
        if (head_ == 0)
          makeRoom();
        const auto first = begin();
        std::move(first, first + i, first - 1);
        --head_;
        (*this)[i] = std::move(value);
      } else {
        items_.insert(begin() + i, std::move(value));
      }
    }

    void erase(int i, int n) {
      if (i < size() - i - n) {
        // The elements before `i` move towards the back; their old places
        // become room.
        const auto first = begin();
        std::move_backward(first, first + i, first + i + n);
        for (int k = 0; k < n; ++k)
          (*this)[k] = T();
        head_ += n;
      } else {
        items_.erase(begin() + i, begin() + i + n);
      }
      if (size() == 0) {
        items_.clear();
        head_ = 0;
      }
    }

    // The elements from `i` on leave for a new chunk.
    Chunk splitOff(int i) {
      Chunk tail(begin() + i, items_.end());
      items_.erase(begin() + i, items_.end());
      return tail;
    }

    void append(Chunk&& other) {
      items_.insert(items_.end(), std::make_move_iterator(other.begin()),
                    std::make_move_iterator(other.items_.end()));
      other.items_.clear();
      other.head_ = 0;
    }

   private:
    typename std::vector<T>::iterator begin() {
      return items_.begin() + static_cast<std::ptrdiff_t>(head_);
    }
    // Room before the first element as large as the chunk is (at least a
    // few), so a run of inserts at the front moves each element a bounded
    // number of times.
    void makeRoom() {
      const int room = std::max(4, size());
      std::vector<T> grown;
      grown.reserve(static_cast<size_t>(room + size()));
      grown.resize(static_cast<size_t>(room));
      std::move(begin(), items_.end(), std::back_inserter(grown));
      items_ = std::move(grown);
      head_ = room;
    }

    std::vector<T> items_;
    int head_ = 0;
  };

  size_t chunkOf(int pos) const {
    assert(pos >= 0 && pos < size_);
    const auto holds = [&](size_t c) {
      return pos >= starts_[c] && pos - starts_[c] < chunks_[c].size();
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
      starts_[c] = c == 0 ? 0 : starts_[c - 1] + chunks_[c - 1].size();
    hint_ = 0;
  }

  // Halves a chunk grown past the limit.
  void split(size_t c) {
    const int half = chunks_[c].size() / 2;
    Chunk tail = chunks_[c].splitOff(half);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(c) + 1, starts_[c] + half);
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
    Chunk tail = chunks_[c].splitOff(from);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(c) + 1, pos);
    hint_ = 0;
    return c + 1;
  }

  // A chunk shrunk to a quarter joins its next neighbour when both fit in one.
  void mergeSmall(size_t c) {
    if (chunks_[c].size() >= kMaxChunk / 4 || c + 1 >= chunks_.size() ||
        chunks_[c].size() + chunks_[c + 1].size() > kMaxChunk)
      return;
    chunks_[c].append(std::move(chunks_[c + 1]));
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1);
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(c) + 1);
    hint_ = 0;
  }

  std::vector<Chunk> chunks_;
  std::vector<int> starts_;  // the position of each chunk's first element
  int size_ = 0;
  mutable size_t hint_ = 0;
};

}  // namespace ui
