// The counting of multiple copies, driven by scripted job ends, disc
// answers and start answers: what the user is asked, which jobs start, what
// is counted, and that no run is ever left waiting without a word.
#include <discops/multicopydriver.h>
#include <discops/multicopymodel.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace discops::test {
namespace {

// Writes down every request of the model as a short line; disc loads and
// starts answer from queues (Loaded and true when they are empty).
class LoggingDriver : public MultiCopyDriver {
 public:
  DiscLoad LoadDisc(int r, bool first) override {
    const DiscLoad answer = loads.empty() ? DiscLoad::Loaded : loads.front();
    if (!loads.empty())
      loads.pop_front();
    log.push_back(std::string(first ? "check " : "ask ") + std::to_string(r) +
                  (first ? " first" : "") +
                  (answer == DiscLoad::Stopped ? " stopped"
                   : answer == DiscLoad::Busy  ? " busy"
                                               : ""));
    return answer;
  }
  bool StartCopy(int r, bool first) override {
    const bool ok = starts.empty() ? true : starts.front();
    if (!starts.empty())
      starts.pop_front();
    log.push_back(std::string(ok ? "start " : "refused ") + std::to_string(r) +
                  (first ? " first" : ""));
    return ok;
  }
  void Release(int r) override { log.push_back("release " + std::to_string(r)); }
  void ShowProgress(int done, int total) override {
    log.push_back("done " + std::to_string(done) + "/" + std::to_string(total));
  }
  void ReportFailure(int r, bool again) override {
    log.push_back("failed " + std::to_string(r) + (again ? " again" : ""));
  }
  void ReportFinished(int total) override { log.push_back("finished " + std::to_string(total)); }
  void ReportStalled(int remaining, int total, bool stopped) override {
    log.push_back("stalled " + std::to_string(remaining) + "/" + std::to_string(total) +
                  (stopped ? " stopped" : ""));
  }

  std::vector<std::string> log;
  std::deque<DiscLoad> loads;
  std::deque<bool> starts;
};

// A job end in a script: the recorder, whether its copy succeeded and how
// a failed one failed.
struct End {
  int recorder;
  bool ok;
  const char* failure = "";
};

struct RunCase {
  const char* name;
  int recorders;
  int copies;
  std::deque<DiscLoad> loads;  // answers of the disc loads, in order
  std::deque<bool> starts;     // answers of the starts, in order
  std::vector<End> ends;
  std::vector<std::string> expected;
};

constexpr DiscLoad kStopped = DiscLoad::Stopped;
constexpr DiscLoad kLoaded = DiscLoad::Loaded;

const RunCase kRuns[] = {
    {"FiveCopiesOnTwoRecorders",
     2,
     5,
     {},
     {},
     {{0, true}, {1, true}, {0, true}, {1, true}, {0, true}},
     {"check 0 first", "start 0 first", "check 1 first", "start 1 first", "done 1/5", "ask 0",
      "start 0", "done 2/5", "ask 1", "start 1", "done 3/5", "ask 0", "start 0",
      // one copy remains and recorder 0 writes it: recorder 1 gets no question
      "done 4/5", "done 5/5", "finished 5"}},
    {"AFailedCopyIsMadeAgainOnTheSameRecorder",
     2,
     2,
     {},
     {},
     {{0, false, "no room"}, {1, true}, {0, true}},
     {"check 0 first", "start 0 first", "check 1 first", "start 1 first", "done 0/2", "failed 0",
      "ask 0", "start 0", "done 1/2", "done 2/2", "finished 2"}},
    // Every copy to several recorders once failed the same way, and each
    // failure asked for the next disc without end: a failure that comes
    // again on the next disc ends that recorder's part; another one does not.
    {"TheSameFailureTwiceInARowEndsTheRecordersPart",
     1,
     2,
     {},
     {},
     {{0, false, "is a path"}, {0, false, "laser"}, {0, false, "laser"}},
     {"check 0 first", "start 0 first", "done 0/2", "failed 0", "ask 0", "start 0", "done 0/2",
      "failed 0", "ask 0", "start 0", "done 0/2", "failed 0 again", "stalled 2/2"}},
    {"MoreRecordersThanCopiesStartsOnlyAsManyJobs",
     3,
     2,
     {},
     {},
     {{1, true}, {0, true}},
     {"check 0 first", "start 0 first", "check 1 first", "start 1 first", "release 2", "done 1/2",
      "done 2/2", "finished 2"}},
    {"EveryFirstStartRefusedSaysSo",
     2,
     3,
     {},
     {false, false},
     {},
     {"check 0 first", "refused 0 first", "release 0", "check 1 first", "refused 1 first",
      "release 1", "stalled 3/3"}},
    {"ARefusedStartLeavesTheOtherRecorderWorking",
     2,
     2,
     {},
     {false, true, true},
     {{1, true}, {1, true}},
     {"check 0 first", "refused 0 first", "release 0", "check 1 first", "start 1 first", "done 1/2",
      "ask 1", "start 1", "done 2/2", "finished 2"}},
    {"ALaterStartRefusedWithNothingRunningSaysSo",
     1,
     2,
     {},
     {true, false},
     {{0, true}},
     {"check 0 first", "start 0 first", "done 1/2", "ask 0", "refused 0", "release 0",
      "stalled 1/2"}},
    {"ARowHeldElsewhereIsNoStopOfTheUser",
     1,
     2,
     {kLoaded, DiscLoad::Busy},
     {},
     {{0, true}},
     {"check 0 first", "start 0 first", "done 1/2", "ask 0 busy", "release 0", "stalled 1/2"}},
    // "Please load another writable disc" had only OK: Cancel now ends the
    // recorder's part, and a stop of the first disc's check another's.
    {"CancelAtADiscPromptEndsThatRecordersPart",
     2,
     3,
     {kStopped, kLoaded, kLoaded, kStopped},
     {},
     {{1, true}, {1, true}},
     {"check 0 first stopped", "release 0", "check 1 first", "start 1 first", "done 1/3", "ask 1",
      "start 1", "done 2/3", "ask 1 stopped", "release 1", "stalled 1/3 stopped"}},
    {"AnEndOfARecorderWithoutAJobIsIgnored",
     2,
     1,
     {},
     {},
     {{1, true}, {7, true}, {0, true}, {0, true}},
     {"check 0 first", "start 0 first", "release 1", "done 1/1", "finished 1"}},
};

class MultiCopyRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(MultiCopyRunTest, AsksStartsAndCountsInOrder) {
  const RunCase& c = GetParam();
  LoggingDriver driver;
  driver.loads = c.loads;
  driver.starts = c.starts;
  MultiCopyModel model(c.recorders, c.copies, driver);
  model.Begin();
  for (const End& e : c.ends)
    model.JobEnded(e.recorder, e.ok, e.failure);
  EXPECT_EQ(driver.log, c.expected);
  EXPECT_TRUE(model.WaitingRecorders().empty()) << "a locked recorder left behind";
}

INSTANTIATE_TEST_SUITE_P(Runs, MultiCopyRunTest, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MultiCopyModelTest, RecordersStayWaitingUntilTheFirstRound) {
  LoggingDriver driver;
  MultiCopyModel model(3, 4, driver);
  EXPECT_EQ(model.WaitingRecorders(), (std::vector<int>{0, 1, 2}));
  model.Begin();
  EXPECT_EQ(model.Running(), 3);
  EXPECT_EQ(model.State(1), MultiCopyModel::RecorderState::Running);
  model.JobEnded(1, true);
  EXPECT_EQ(model.Remaining(), 3);
  // The next copy of recorder 1 runs again: three jobs for three copies.
  EXPECT_EQ(model.Running(), 3);
  EXPECT_FALSE(model.Finished());
  EXPECT_FALSE(model.Stalled());
}

TEST(MultiCopyModelTest, PercentIsTruncated) {
  struct Row {
    int done, total, percent;
  };
  for (const Row& r :
       {Row{0, 3, 0}, Row{1, 3, 33}, Row{2, 3, 66}, Row{3, 3, 100}, Row{1, 7, 14}, Row{0, 0, 0}}) {
    EXPECT_EQ(MultiCopyPercent(r.done, r.total), r.percent) << r.done << "/" << r.total;
  }
}

}  // namespace
}  // namespace discops::test
