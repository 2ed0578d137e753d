/*
 * Sorts list rows through one record per row. The constructor stores each row's item data and
 * column text in a record and puts a pointer to the record in as the row's item data. Sort turns
 * each text into a typed key and has the list order the rows with Compare. The destructor reads
 * each row's record to restore its own data. The records are owned by records_ for the object's
 * whole life, so the pointers the list holds stay valid until the destructor has run.
 */
#include <app/common/sortclass.h>

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace app {

namespace {

// The key a text sorts by under one type; `valid` false puts it after
// every valid key.
struct SortKey {
  bool valid = true;
  long long integer = 0;
  double real = 0;
  QDateTime date;
  QString text;
};

// Tries the system locale, then the C locale, each in short then long format, as a date-time
// before a date. It then tries the fixed patterns, then ISO 8601. The first success wins, and a
// date without a time counts as its start of day.
std::optional<QDateTime> ParseDate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty())
    return std::nullopt;
  const QLocale locales[] = {QLocale::system(), QLocale::c()};
  for (const QLocale& locale : locales) {
    for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
      QDateTime d = locale.toDateTime(t, format);
      if (d.isValid())
        return d;
      QDate day = locale.toDate(t, format);
      if (day.isValid())
        return day.startOfDay();
    }
  }
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "dd.MM.yyyy HH:mm:ss",
                        "dd.MM.yyyy HH:mm", "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy HH:mm"}) {
    QDateTime d = QDateTime::fromString(t, f);
    if (d.isValid())
      return d;
  }
  QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
  if (iso.isValid())
    return iso;
  QDate day = QDate::fromString(t, Qt::ISODate);
  if (day.isValid())
    return day.startOfDay();
  return std::nullopt;
}

SortKey MakeKey(std::string_view s, int type) {
  SortKey key;
  const std::string text(s);
  switch (type) {
    case SORT_INTEGER:
      key.integer = std::strtoll(text.c_str(), nullptr, 10);  // a leading number, else 0
      break;
    case SORT_TEXT:
    case SORT_TEXT_REGROUP:
      key.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
      break;
    case SORT_DATE:
      if (std::optional<QDateTime> d = ParseDate(QString::fromStdString(text)))
        key.date = *d;
      else
        key.valid = false;
      break;
    case SORT_REAL:
      // strtod answers 0 for a text with no number, so "abc" sorts as 0; only a NaN such as "nan"
      // is invalid.
      key.real = std::strtod(text.c_str(), nullptr);
      key.valid = !std::isnan(key.real);
      break;
    // An unknown type leaves a valid, empty key, and CompareKeys answers 0 for it.
    default:
      break;
  }
  return key;
}

template <typename T>
int Sign(const T& a, const T& b) {
  // Uses only operator<, so integers, reals and dates all share it; a NaN never reaches it because
  // its key is invalid.
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareKeys(const SortKey& a, const SortKey& b, int type) {
  // Validity decides first: a valid key precedes an invalid one, and two invalid keys compare
  // equal.
  if (a.valid != b.valid)
    return a.valid ? -1 : 1;
  if (!a.valid)
    return 0;
  switch (type) {
    case SORT_INTEGER:
      return Sign(a.integer, b.integer);
    case SORT_TEXT:
    case SORT_TEXT_REGROUP: {
      // Qt's compare may answer any negative or positive number; it is folded to -1 or 1.
      const int c = QString::compare(a.text, b.text, Qt::CaseInsensitive);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case SORT_DATE:
      return Sign(a.date, b.date);
    case SORT_REAL:
      return Sign(a.real, b.real);
    default:
      return 0;
  }
}

}  // namespace

struct CSortClass::SortRecord {
  ui::LPARAM data;
  std::string text;
  SortKey key;
};

int CompareSortTexts(std::string_view a, std::string_view b, int type) {
  return CompareKeys(MakeKey(a, type), MakeKey(b, type), type);
}

CSortClass::CSortClass(const ui::ListCtrl& list, int column) : list_(list) {
  const int rows = list_.GetItemCount();
  for (int row = 0; row < rows; ++row) {
    records_.push_back(std::make_unique<SortRecord>(
        SortRecord{list_.GetItemData(row), list_.GetItemText(row, column), {}}));
    (void)list_.SetItemData(row, reinterpret_cast<ui::LPARAM>(records_.back().get()));  // a row
  }
}

CSortClass::~CSortClass() {
  const int rows = list_.GetItemCount();
  for (int row = 0; row < rows; ++row) {
    // Rows have moved by now, so each row's record carries that row's own data back, whatever its
    // new position.
    const auto* record = reinterpret_cast<const SortRecord*>(list_.GetItemData(row));
    if (record)
      (void)list_.SetItemData(row, record->data);  // a row of the list
  }
}

void CSortClass::Sort(bool ascending, int type) {
  // Keys are built once for each record here, not in every comparison.
  for (const std::unique_ptr<SortRecord>& r : records_)
    r->key = MakeKey(r->text, type);
  // A list that holds its own rows (it kept their data above) always sorts.
  (void)list_.SortItems(&CSortClass::Compare, ascending ? type : -type);
}

int CSortClass::Compare(ui::LPARAM record1, ui::LPARAM record2, ui::LPARAM param) {
  // With param -3, sign is -1 and type is 3, so a date comparison of -1 becomes 1 and the later
  // date comes first.
  const int sign = param < 0 ? -1 : 1;
  const int type = static_cast<int>(param * sign);
  const auto* a = reinterpret_cast<const SortRecord*>(record1);
  const auto* b = reinterpret_cast<const SortRecord*>(record2);
  return sign * CompareKeys(a->key, b->key, type);
}

}  // namespace app
