// The user guide's "Batch command reference" against the engine's command
// table: every word has one entry, headed "#### WORD ARGUMENTS" (words that
// share an entry: "#### COPY FILE, CP FILE"), saying what it needs open as
// the table's kind for it says, with an example line of that word; and the
// reference has no entry for a word the engine does not know.
#include "commands/commandtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace keln::tk {
namespace {

struct GuideEntry {
  std::vector<std::string> words;  // the words its heading names
  std::string needs;               // its "Needs:" line, joined to one line
  std::vector<std::string> examples;
};

std::string firstWord(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  return word;
}

// The entries of the reference section, by heading.
std::vector<GuideEntry> ReadReference(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + " cannot be read";
    return {};
  }
  std::vector<GuideEntry> entries;
  bool inside = false;
  bool inNeeds = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      inside = line == "## Batch command reference";
      continue;
    }
    if (!inside)
      continue;
    if (line.rfind("#### ", 0) == 0) {
      GuideEntry e;
      std::string heading = line.substr(5);
      for (std::size_t at = 0; at != std::string::npos;) {
        e.words.push_back(firstWord(heading.substr(at)));
        at = heading.find(", ", at);
        if (at != std::string::npos)
          at += 2;
      }
      entries.push_back(e);
      inNeeds = false;
      continue;
    }
    if (entries.empty())
      continue;
    GuideEntry& e = entries.back();
    if (line.rfind("Needs: ", 0) == 0) {
      e.needs = line.substr(7);
      inNeeds = true;
    } else if (inNeeds && !line.empty()) {
      e.needs += " " + line;
    } else {
      inNeeds = false;
    }
    if (line.rfind("    ", 0) == 0)
      e.examples.push_back(line.substr(4));
  }
  if (entries.empty())
    error = path + " has no batch command reference";
  return entries;
}

// What an entry says a word needs open, by the table's kind.
bool NeedsFits(EngineKind kind, const std::string& needs) {
  switch (kind) {
    case kEngineSession:
      return needs == "nothing open.";
    case kEngineVolume:
      return needs == "an open volume.";
    case kEngineDevice:
      return needs == "the recorder INITCDR opened.";
    case kEngineTape:
      return needs.rfind("the tape unit", 0) == 0;
  }
  return false;
}

TEST(BatchGuide, EveryWordOfTheTableHasOneTrueEntryAndNoOtherIsThere) {
  std::string error;
  const std::vector<GuideEntry> entries = ReadReference(KELN_USER_GUIDE, error);
  ASSERT_TRUE(error.empty()) << error;
  std::map<std::string, const GuideEntry*> byWord;
  for (const GuideEntry& e : entries) {
    for (const std::string& word : e.words) {
      SCOPED_TRACE(word);
      EXPECT_TRUE(byWord.emplace(word, &e).second) << "a second entry for the word";
      const CommandWord* known = CommandTable::instance().find(word);
      if (!known) {
        ADD_FAILURE() << "the guide describes a word the engine does not know";
        continue;
      }
      EXPECT_EQ(word, known->word) << "headings name the word in capitals";
    }
  }
  for (const CommandWord& w : CommandTable::instance().words()) {
    SCOPED_TRACE(w.word);
    auto at = byWord.find(w.word);
    if (at == byWord.end()) {
      ADD_FAILURE() << "the word has no entry in the user guide's reference";
      continue;
    }
    const GuideEntry& e = *at->second;
    EXPECT_TRUE(NeedsFits(w.engine, e.needs)) << "Needs: " << e.needs;
    EXPECT_FALSE(e.examples.empty()) << "no example";
    // Each example runs a word of its entry, with its arguments as the
    // language splits them.
    std::set<std::string> own(e.words.begin(), e.words.end());
    for (const std::string& example : e.examples) {
      const std::vector<std::string> split = CommandTable::split(example);
      const CommandWord* ran = split.empty() ? nullptr : CommandTable::instance().find(split[0]);
      EXPECT_TRUE(ran && own.count(ran->word)) << example;
    }
  }
}

}  // namespace
}  // namespace keln::tk
