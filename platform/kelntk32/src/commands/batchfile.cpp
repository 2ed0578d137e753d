#include "commands/batchfile.h"

#include "commands/commandtable.h"
#include "core/errorrecord.h"

#include <kelnaw32/wholefile.h>
#include <kelntk32/records.h>

#include <sstream>

namespace keln::tk {

namespace fs = std::filesystem;

namespace {

// Every line that stops a batch before it starts (an unknown word, a
// quote left open), reported at once in an error record of a few KiB: lines
// are added while they fit, the rest are only counted.
class LineFaults {
 public:
  explicit LineFaults(const fs::path& file) : file_(file) {}

  void add(int line, const std::string& what, bool word) {
    ++count_;
    words_ += word ? 1 : 0;
    if (text_.size() >= kRoom)
      return;
    if (!text_.empty())
      text_ += '\n';
    text_ += format("%s line %d: %s", file_.c_str(), line, what.c_str());
  }
  bool any() const { return count_ > 0; }
  bool anyWord() const { return words_ > 0; }
  std::string text() const {
    if (text_.size() < kRoom)
      return text_;
    // The record keeps the start of the list; the count says how long it was.
    return format(words_ == count_ ? "%zu unknown command words\n" : "%zu lines cannot be run\n",
                  count_) +
           text_;
  }

 private:
  // The record's text field less the line that counts the words.
  static constexpr std::size_t kRoom = sizeof(TKError_t::ErrorText) - 64;
  const fs::path& file_;
  std::string text_;
  std::size_t count_ = 0;
  std::size_t words_ = 0;
};

// Whether a quote of `line` opens a word and is never closed, read as
// CommandTable::split reads the line: its word would run to the line's end
// and take whatever follows, a comment too.
bool quoteLeftOpen(std::string_view line) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  for (std::size_t pos = 0;;) {
    while (pos < line.size() && blank(line[pos]))
      ++pos;
    if (pos >= line.size() || line[pos] == '#')
      return false;
    if (line[pos] == '"') {
      const std::size_t close = line.find('"', pos + 1);
      if (close == std::string_view::npos)
        return true;
      pos = close + 1;
    } else {
      while (pos < line.size() && !blank(line[pos]) && line[pos] != '"')
        ++pos;
    }
  }
}

}  // namespace

bool readBatch(const fs::path& file, std::vector<BatchLine>& lines, std::string& unknown,
               std::string& error, bool* unknownWord) {
  lines.clear();
  unknown.clear();
  std::string text, why;
  if (!keln::readWholeFile(file, keln::kMaxBatchBytes, text, why)) {
    error = file.string() + ": " + why;
    return false;
  }
  std::istringstream in(std::move(text));
  // Once a word is unknown the batch will not run, so no further line is
  // kept.
  LineFaults faults(file);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const std::vector<std::string> split = CommandTable::split(line);
    if (split.empty())
      continue;
    if (!CommandTable::instance().find(split[0]))
      faults.add(number, "unknown command word \"" + split[0] + "\"", true);
    else if (quoteLeftOpen(line))
      faults.add(number, "a quote is opened and not closed", false);
    else if (!faults.any())
      lines.push_back({number, line});
  }
  if (faults.any())
    unknown = faults.text();
  if (unknownWord)
    *unknownWord = faults.anyWord();
  return true;
}

}  // namespace keln::tk
