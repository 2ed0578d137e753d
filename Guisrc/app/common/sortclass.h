#pragma once
// CSortClass: sorts the rows of a report list by the text one column shows,
// read as an integer, a text, a date or a real number. For its life every
// row's item data is its sort record; the destructor gives every row its
// own item data back in the row's new place. Construct, Sort once and let
// it go, within one handler.
//
// The order is consistent whatever the texts hold: equal values compare
// equal; integers compare by sign (no difference that overflows); texts
// that are not dates, and reals that are not numbers ("nan"), come after
// all the others and compare equal among themselves.
#include <kelnui/listctrl.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum SortType {
  SORT_INTEGER = 1,
  SORT_TEXT = 2,
  SORT_DATE = 3,
  SORT_REAL = 4,
  SORT_TEXT_REGROUP = 5,  // as SORT_TEXT; the project lists regroup the rows after it
};

// The ascending comparison of two column texts under a sort type: -1, 0 or
// 1; any other type answers 0 for every pair.
int CompareSortTexts(std::string_view a, std::string_view b, int type);

class CSortClass {
 public:
  CSortClass(const ui::ListCtrl& list, int column);
  ~CSortClass();
  CSortClass(const CSortClass&) = delete;
  CSortClass& operator=(const CSortClass&) = delete;

  void Sort(bool ascending, int type);
  // The list's comparison: records as item data, the type as parameter
  // (negative for descending).
  static int Compare(ui::LPARAM record1, ui::LPARAM record2, ui::LPARAM param);

  struct SortRecord;

 private:
  ui::ListCtrl list_;
  std::vector<std::unique_ptr<SortRecord>> records_;
};

}  // namespace app
