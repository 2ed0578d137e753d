#pragma once
// How the project's views learn what changed in the document: the document
// sends a change notice to every registered observer, and each view
// refreshes the part the notice names. The document holds no view; the
// observers register themselves and are never owned.
#include <string>
#include <utility>
#include <vector>

namespace project {

struct DocumentChange {
  enum Kind {
    // The volume was read again and its tracks and folders may all have
    // changed: a view of them is built again.
    Volume,
    // The parameters of `track` (ISRC, pause) changed.
    Track,
    // The entries of `folder` of the current track changed.
    Entries,
    // The views are asked to show `track` and, when `folder` names one, the
    // child folder of that name in the track's root: the tree selects their
    // nodes, also when it showed the volume's track list.
    Show,
  };
  DocumentChange(Kind k = Volume, int t = 0, std::string f = {})
      : kind(k), track(t), folder(std::move(f)) {}

  Kind kind = Volume;
  int track = 0;       // Track, Show: from 1
  std::string folder;  // Entries: as the engine names it ("\VIDEO_TS"); Show: a name ("VIDEO_TS")

  bool operator==(const DocumentChange&) const = default;
};

class DocumentObserver {
 public:
  virtual void OnDocumentChanged(const DocumentChange& change) = 0;

 protected:
  ~DocumentObserver() = default;
};

// The observers of one document, in the order they registered. An observer
// may register or unregister itself or another one while a notice is being
// sent: one that unregisters is not told after that, one that registers is
// told from the next notice on.
class DocumentObservers {
 public:
  // Registering twice keeps one entry.
  void Add(DocumentObserver& observer);
  void Remove(DocumentObserver& observer);
  void Notify(const DocumentChange& change);
  bool empty() const { return observers_.empty(); }

 private:
  bool registered(const DocumentObserver* observer) const;

  std::vector<DocumentObserver*> observers_;
};

}  // namespace project
