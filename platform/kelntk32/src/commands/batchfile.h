#pragma once
// Reading a batch file: one command a line, a line's first word looked up
// in the command table, nothing run. Every unknown word of the file is found
// before any command runs, so a batch with one never starts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace keln::tk {

struct BatchLine {
  int number;  // from 1
  std::string text;
};

// Reads the command lines of `file` (a CR before a line's end dropped,
// blank lines left out) into `lines`. False with `error` naming the file
// when it is not a regular file, cannot be read or holds more than
// keln::kMaxBatchBytes (kelnaw32/wholefile.h). An unknown first word, or a
// quote a line opens and never closes, leaves `unknown` naming the file, the
// line and the fault of each (the start of the list and its length when
// they do not fit an error record's text), and `lines` holds no line after
// it; `unknown` is empty otherwise. `unknownWord`, when given, says whether
// an unknown word is among them.
[[nodiscard]] bool readBatch(const std::filesystem::path& file, std::vector<BatchLine>& lines,
                             std::string& unknown, std::string& error, bool* unknownWord = nullptr);

}  // namespace keln::tk
