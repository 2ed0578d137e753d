// The document's observer list: notices reach every registered observer
// once, in order, and stay safe while observers come and go during a
// notice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <project/model/documentobserver.h>

namespace project::test {
namespace {

// Writes its name into the shared log and runs its action, if any.
class Named : public DocumentObserver {
 public:
  Named(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnDocumentChanged(const DocumentChange& change) override {
    log_.push_back(name_ + ":" + std::to_string(change.track));
    if (action)
      action();
  }
  std::function<void()> action;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class ObserversTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  Named a{"a", log}, b{"b", log}, c{"c", log};
  DocumentObservers observers;
  void Notify(int track) { observers.Notify({DocumentChange::Track, track}); }
};

TEST_F(ObserversTest, EachRegisteredObserverOnceInOrder) {
  observers.Add(a);
  observers.Add(b);
  observers.Add(a);
  Notify(1);
  observers.Remove(a);
  Notify(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

// An observer that goes during a notice is never reached afterwards, not
// even through the round already under way.
TEST_F(ObserversTest, RemovedDuringANoticeIsNotToldAgain) {
  for (Named* o : {&a, &b, &c})
    observers.Add(*o);
  a.action = [this] { observers.Remove(b); };
  Notify(1);
  Notify(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:1", "a:2", "c:2"}));
}

TEST_F(ObserversTest, AnObserverMayRemoveItself) {
  observers.Add(a);
  observers.Add(b);
  a.action = [this] { observers.Remove(a); };
  Notify(1);
  Notify(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

// One that registers during a notice hears from the next one on; a notice
// sent from inside another reaches everyone before the outer one goes on.
TEST_F(ObserversTest, AddedAndNestedDuringANotice) {
  observers.Add(a);
  observers.Add(b);
  a.action = [this] {
    a.action = nullptr;
    observers.Add(c);
    Notify(9);
  };
  Notify(1);
  Notify(2);
  EXPECT_EQ(log,
            (std::vector<std::string>{"a:1", "a:9", "b:9", "c:9", "b:1", "a:2", "b:2", "c:2"}));
}

}  // namespace
}  // namespace project::test
