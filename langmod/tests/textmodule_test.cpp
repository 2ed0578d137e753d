// The text functions as the program reaches them: modules loaded at run time
// by full path, functions taken from the table that the init export fills.
#include "textmodule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace keln::test {
namespace {

enum class Op { Get, GetNl, Copy, CopyNl, Append, AppendNl };

struct Case {
  const char* name;
  Op op;
  int id;
  const char* before;  // buffer contents before the call (copied without terminator when full)
  int size;            // size passed to the call
  int result;          // expected result (copy and append functions)
  std::string after;   // expected text (get functions) or buffer contents
};

// Runs one case; the buffer carries a guard past `size` so a write or a read
// beyond the size shows up as a changed guard.
void runCase(const STextFunc& fn, const Case& c) {
  SCOPED_TRACE(c.name);
  if (c.op == Op::Get || c.op == Op::GetNl) {
    const char* text = c.op == Op::Get ? fn.txt_get(c.id) : fn.txt_get_nl(c.id);
    EXPECT_EQ(std::string(text), c.after);
    return;
  }
  char buf[64];
  std::memset(buf, '#', sizeof buf);
  std::memcpy(buf, c.before,
              std::strlen(c.before) + 1 > static_cast<size_t>(c.size) ? static_cast<size_t>(c.size)
                                                                      : std::strlen(c.before) + 1);
  int result = 0;
  switch (c.op) {
    case Op::Copy:
      result = fn.txt_copy(buf, c.size, c.id);
      break;
    case Op::CopyNl:
      result = fn.txt_copy_nl(buf, c.size, c.id);
      break;
    case Op::Append:
      result = fn.txt_append(buf, c.size, c.id);
      break;
    case Op::AppendNl:
      result = fn.txt_append_nl(buf, c.size, c.id);
      break;
    default:
      break;
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(std::string(buf, strnlen(buf, static_cast<size_t>(c.size))), c.after);
  EXPECT_EQ(buf[c.size], '#') << "wrote past the buffer's size";
}

std::string letters(int count) {
  return std::string(static_cast<size_t>(count), 'a');
}

TEST(TextModuleTest, FunctionsFollowTheirContracts) {
  TextModule ui(fixtureModule("uitxtfixture.so"), KELN_UITXT_INIT);
  ASSERT_TRUE(ui.ok()) << ui.error();
  // Fixture texts: 1 "first" (and a later "second"), 2 "aéz", 5 ends in "\n", 6 "".
  const Case cases[] = {
      {"first of two duplicate ids wins", Op::Get, 1, "", 0, 0, "first"},
      {"unknown id gives the empty text", Op::Get, 99, "", 0, 0, ""},
      {"get_nl appends a line break", Op::GetNl, 1, "", 0, 0, "first\n"},
      {"get_nl keeps a single final line break", Op::GetNl, 5, "", 0, 0, "ends in a line break\n"},
      {"get_nl of an empty text", Op::GetNl, 6, "", 0, 0, "\n"},
      {"get_nl of an unknown id", Op::GetNl, 99, "", 0, 0, "\n"},
      {"copy with room copies whole", Op::Copy, 1, "", 6, 5, "first"},
      {"copy at size = length copies length - 1", Op::Copy, 1, "", 5, 4, "firs"},
      {"copy never splits a character", Op::Copy, 2, "", 3, 1, "a"},
      {"copy keeps a whole character", Op::Copy, 2, "", 4, 3, "a\xC3\xA9"},
      {"copy of an unknown id", Op::Copy, 99, "xyz", 8, 0, ""},
      {"copy into size 0 writes nothing", Op::Copy, 1, "", 0, 0, ""},
      {"copy_nl with size 1 gives 0", Op::CopyNl, 1, "", 1, 0, ""},
      {"copy_nl with size 0 gives 0", Op::CopyNl, 1, "", 0, 0, ""},
      {"copy_nl cuts to leave room for the line break", Op::CopyNl, 1, "", 3, 2, "f\n"},
      {"copy_nl with room", Op::CopyNl, 1, "", 7, 6, "first\n"},
      {"copy_nl never splits a character", Op::CopyNl, 2, "", 4, 2, "a\n"},
      {"append after the existing string", Op::Append, 1, "ab", 10, 7, "abfirst"},
      {"append on a full buffer leaves it unchanged", Op::Append, 1, "abcd", 4, 0, "abcd"},
      {"append with room for the terminator only", Op::Append, 1, "abc", 4, 3, "abc"},
      {"append cuts at a character boundary", Op::Append, 2, "xy", 5, 3, "xya"},
      {"append_nl after the existing string", Op::AppendNl, 1, "ab", 10, 8, "abfirst\n"},
      {"append_nl on a full buffer leaves it unchanged", Op::AppendNl, 1, "abcd", 4, 0, "abcd"},
  };
  for (const Case& c : cases)
    runCase(ui.fn(), c);
}

// Each module cuts at its own length, backing up to a character boundary.
TEST(TextModuleTest, LongTextsAreCutAtTheModulesLengthWithoutSplittingACharacter) {
  TextModule ui(fixtureModule("uitxtfixture.so"), KELN_UITXT_INIT);
  TextModule help(fixtureModule("hlptxtfixture.so"), KELN_HLPTXT_INIT);
  ASSERT_TRUE(ui.ok()) << ui.error();
  ASSERT_TRUE(help.ok()) << help.error();
  const std::string straddlesUi = letters(997) + "\xC3\xA9 end";
  const Case uiCases[] = {
      {"UI: character across 998 is dropped", Op::Get, 3, "", 0, 0, letters(997)},
      {"UI: ASCII cut at 998", Op::Get, 4, "", 0, 0, letters(998)},
      {"UI: get_nl adds the line break after the cut", Op::GetNl, 3, "", 0, 0, letters(997) + "\n"},
  };
  for (const Case& c : uiCases)
    runCase(ui.fn(), c);
  const Case helpCases[] = {
      {"help: 1003 bytes fit whole", Op::Get, 3, "", 0, 0, straddlesUi},
      {"help: character across 1022 is dropped", Op::Get, 4, "", 0, 0, letters(1021)},
  };
  for (const Case& c : helpCases)
    runCase(help.fn(), c);
}

TEST(TextModuleTest, EnglishModulesLoadAndAnswer) {
  TextModule ui(binModule("uitxten.so"), KELN_UITXT_INIT);
  TextModule help(binModule("hlptxten.so"), KELN_HLPTXT_INIT);
  ASSERT_TRUE(ui.ok()) << ui.error();
  ASSERT_TRUE(help.ok()) << help.error();

  EXPECT_STREQ(ui.fn().txt_get(702), "Unable to create KELN Toolkit API object.");
  // Of two entries with one id the first is the one callers get.
  EXPECT_STREQ(ui.fn().txt_get(278), "Please select a track to copy");
  EXPECT_STREQ(ui.fn().txt_get(940), "Convert to &Physical");
  EXPECT_STREQ(ui.fn().txt_get(942), "&Verify Contents");
  // A quoted "\n" is a line break, a "\t" the menu's accelerator separator.
  EXPECT_STREQ(ui.fn().txt_get(917), "&New KELN Project...\tCtrl + N");
  EXPECT_STREQ(ui.fn().txt_get(279),
               "If you choose to continue with the append action, the current project will be "
               "closed.\nDo you want to continue?");
  for (int unknown : {-1, 1335, 100000}) {
    EXPECT_STREQ(ui.fn().txt_get(unknown), "") << unknown;
    EXPECT_STREQ(help.fn().txt_get(unknown), "") << unknown;
  }
  EXPECT_STRNE(help.fn().txt_get(1425), "") << "the general help text must exist";

  // txt_copy at size = length, through the real table.
  const std::string text = ui.fn().txt_get(702);
  char buf[128];
  int size = static_cast<int>(text.size());
  EXPECT_EQ(ui.fn().txt_copy(buf, size, 702), size - 1);
  EXPECT_EQ(std::string(buf), text.substr(0, text.size() - 1));
}

// The caller holds a pointer until its next call of the same function on the
// same thread; another thread's calls must not overwrite it.
TEST(TextModuleTest, ReturnedTextIsPerFunctionAndPerThread) {
  TextModule ui(fixtureModule("uitxtfixture.so"), KELN_UITXT_INIT);
  ASSERT_TRUE(ui.ok()) << ui.error();
  const STextFunc& fn = ui.fn();

  const char* first = fn.txt_get(1);
  const char* nl = fn.txt_get_nl(5);
  const char* second = fn.txt_get(2);
  EXPECT_EQ(first, second) << "two calls return the same buffer";
  EXPECT_STREQ(first, "a\xC3\xA9z") << "the second call overwrote the first";
  EXPECT_STREQ(nl, "ends in a line break\n") << "txt_get must not touch txt_get_nl's buffer";

  std::string otherText;
  const char* otherPointer = nullptr;
  std::thread other([&] {
    otherPointer = fn.txt_get(6);
    otherText = otherPointer;
    fn.txt_get_nl(1);
  });
  other.join();
  EXPECT_NE(otherPointer, first);
  EXPECT_EQ(otherText, "");
  EXPECT_STREQ(first, "a\xC3\xA9z") << "another thread overwrote this thread's text";
  EXPECT_STREQ(nl, "ends in a line break\n");
}

// The program finds a module by its init export alone; nothing else leaks.
TEST(TextModuleTest, OnlyTheInitFunctionIsExported) {
  struct Module {
    const char* file;
    const char* init;
    const char* otherInit;
  };
  for (const Module& m : {Module{"uitxten.so", KELN_UITXT_INIT, KELN_HLPTXT_INIT},
                          Module{"hlptxten.so", KELN_HLPTXT_INIT, KELN_UITXT_INIT}}) {
    SCOPED_TRACE(m.file);
    TextModule module(binModule(m.file), m.init);
    ASSERT_TRUE(module.ok()) << module.error();
    EXPECT_NE(dlsym(module.handle(), m.init), nullptr);
    for (const char* hidden : {m.otherInit, "txt_get", "txt_get_nl", "txt_copy", "txt_copy_nl",
                               "txt_append", "txt_append_nl"}) {
      EXPECT_EQ(dlsym(module.handle(), hidden), nullptr) << hidden;
    }
  }
}

}  // namespace
}  // namespace keln::test
