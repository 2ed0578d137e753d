#include "commands/batchfile.h"

#include "commands/commandtable.h"
#include "core/errorrecord.h"

#include <kelnaw32/wholefile.h>
#include <kelntk32/records.h>

#include <sstream>

namespace keln::tk {

namespace fs = std::filesystem;

namespace {

// Every unknown word of a batch, reported at once in an error record of a
// few KiB: lines are added while they fit, the rest are only counted.
class UnknownWords {
 public:
  explicit UnknownWords(const fs::path& file) : file_(file) {}

  void add(int line, const std::string& word) {
    ++count_;
    if (text_.size() >= kRoom)
      return;
    if (!text_.empty())
      text_ += '\n';
    text_ += format("%s line %d: unknown command word \"%s\"", file_.c_str(), line, word.c_str());
  }
  bool any() const { return count_ > 0; }
  std::string text() const {
    if (text_.size() < kRoom)
      return text_;
    // The record keeps the start of the list; the count says how long it was.
    return format("%zu unknown command words\n", count_) + text_;
  }

 private:
  // The record's text field less the line that counts the words.
  static constexpr std::size_t kRoom = sizeof(TKError_t::ErrorText) - 64;
  const fs::path& file_;
  std::string text_;
  std::size_t count_ = 0;
};

}  // namespace

bool readBatch(const fs::path& file, std::vector<BatchLine>& lines, std::string& unknown,
               std::string& error) {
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
  UnknownWords words(file);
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
      words.add(number, split[0]);
    else if (!words.any())
      lines.push_back({number, line});
  }
  if (words.any())
    unknown = words.text();
  return true;
}

}  // namespace keln::tk
