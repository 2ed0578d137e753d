#pragma once
// Our work timed beside a reference tool's doing the same, fairly:
// - one flush policy for both: each side's time runs until the file system
//   that holds its output has written everything back (one syncfs, so a
//   side that makes many files pays no call per file), and before either
//   starts that file system is flushed untimed, so neither side pays for
//   the other's write-back;
// - the sides alternate, reference then ours (A B A B), for several rounds,
//   and the ratio is the median of the rounds' ratios, so a burst of the
//   machine's other work moves one round, not the answer.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Writes back every dirty page of the file system that holds `path`.
inline bool flushFileSystem(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

inline double median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct PairTimes {
  std::vector<double> reference, ours;  // seconds, one a round
  // Median of reference / ours: above 1 when ours is the faster.
  double speedRatio() const {
    std::vector<double> r;
    for (std::size_t i = 0; i < reference.size() && i < ours.size(); ++i)
      r.push_back(reference[i] / ours[i]);
    return median(r);
  }
};

// One side of a pair: `clear` removes what the last run made (untimed);
// `run` does the work and answers false with `error` set on failure;
// `output` is the file or folder it makes.
struct Side {
  std::function<void()> clear;
  std::function<bool(std::string& error)> run;
  std::filesystem::path output;
};

// `rounds` rounds of the reference then ours, each flushed as above on the
// file system of `folder`; prints each round. False at the first failure.
inline bool runPairs(const std::filesystem::path& folder, int rounds, const Side& reference,
                     const Side& ours, PairTimes& times, std::string& error) {
  using Clock = std::chrono::steady_clock;
  auto timed = [&](const Side& side, std::vector<double>& into) {
    side.clear();
    flushFileSystem(folder);
    const auto start = Clock::now();
    if (!side.run(error))
      return false;
    if (!flushFileSystem(side.output)) {
      error = "cannot flush " + side.output.string();
      return false;
    }
    into.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    return true;
  };
  for (int round = 0; round < rounds; ++round) {
    if (!timed(reference, times.reference) || !timed(ours, times.ours))
      return false;
    std::printf("round %d: reference %.3f s, ours %.3f s, ratio %.2f\n", round + 1,
                times.reference.back(), times.ours.back(),
                times.reference.back() / times.ours.back());
    std::fflush(stdout);
  }
  reference.clear();
  ours.clear();
  return true;
}

}  // namespace bench
