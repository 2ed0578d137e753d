#pragma once
// The engine's command language: a table of command words, each with the
// kind of handle it needs and its handler. Words are upper case; a line's
// first word is matched without regard to case, so "copycd" runs COPYCD.

#include <kelntk32/records.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keln::tk {

// What GetCommandEngine reports for a word: which handle the command needs.
enum EngineKind : int32_t {
  kEngineSession = 1,  // no handle
  kEngineVolume = 2,   // the handle of an open volume
  kEngineDevice = 3,   // the handle of an open recorder
  kEngineTape = 4,     // the open tape unit; no handle
};

// One command on its way to its handler.
struct CommandCall {
  std::vector<std::string> words;  // words[0] is the command word, upper case
  uint16_t mode = 0;
  void* context = nullptr;  // ParseCommand's context (INITCDR: a RecParamsEx_t)
  TKHandle handle = 0;      // checked against the word's engine kind
  bool automatic = false;   // batch runs: questions are answered by the engine
};

using CommandHandler = int (*)(const CommandCall& call, TKError_t* err);

struct CommandWord {
  const char* word;
  EngineKind engine;
  CommandHandler handler;
  // The word erases, formats, deletes or writes a disc, a tape or a file: a
  // host file, or a volume or what a volume holds that it deletes. A host
  // asks before a batch from elsewhere runs such words.
  bool changes = false;
};

class CommandTable {
 public:
  static const CommandTable& instance();
  // The entry of `word`, matched without regard to case; null when unknown.
  const CommandWord* find(std::string_view word) const;
  // Every word, in the table's order.
  const std::vector<CommandWord>& words() const { return words_; }

  // The words of a command line. Spaces and tabs separate words; a double
  // quote opens a word that runs to the next double quote (the quotes are
  // dropped); an unquoted word that starts with '#' begins a comment that
  // runs to the end of the line.
  static std::vector<std::string> split(std::string_view line);

 private:
  CommandTable();
  std::vector<CommandWord> words_;
};

// Runs one command line: looks up the word, checks the handle its engine
// kind needs, and calls its handler (without the engine lock held). Unless
// `handleGiven`, device commands run on the recorder that INITCDR opened.
int runCommandLine(const char* function, std::string_view line, uint16_t mode, TKError_t* err,
                   void* context, TKHandle handle, bool automatic, bool handleGiven = false);

}  // namespace keln::tk
