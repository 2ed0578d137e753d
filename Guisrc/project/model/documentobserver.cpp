#include <project/model/documentobserver.h>

#include <algorithm>

namespace project {

void DocumentObservers::Add(DocumentObserver& observer) {
  if (!registered(&observer))
    observers_.push_back(&observer);
}

void DocumentObservers::Remove(DocumentObserver& observer) {
  std::erase(observers_, &observer);
}

void DocumentObservers::Notify(const DocumentChange& change) {
  // A copy: an observer may change the list while it is told. Whether one
  // is still registered is asked before each call, so one that went is
  // never reached through the copy.
  const std::vector<DocumentObserver*> round = observers_;
  for (DocumentObserver* observer : round)
    if (registered(observer))
      observer->OnDocumentChanged(change);
}

bool DocumentObservers::registered(const DocumentObserver* observer) const {
  return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

}  // namespace project
