// The help-text source: the symbol search in the ids headers, the escaping
// that keeps an entry on its lines, the 21-line entry and its languages,
// and saves that keep the file's bytes.
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <app/dialogs/helpsourcefile.h>

namespace app {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode so CR LF pairs come back as they are on disk, which the
// byte-for-byte comparison of two saves depends on.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Binary mode keeps "\r\n" in `bytes` from being altered. The temporary stream is flushed and
// closed at the end of the statement, before the next Load reads the file.
void write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A symbol is expected only where the id stands alone as the whole value at the end of its
// definition, in either the constexpr or the #define form. A longer number containing the id,
// trailing text after it and a comment line all give no match.
TEST(HelpSource, SymbolSearch) {
  const struct {
    const char* name;
    const char* header;
    int id;
    // The case expects FindControlSymbol to find nothing for the id.
    const char* symbol;  // null: none
  } cases[] = {
      {"ids header", "inline constexpr int IDC_A = 4291;\ninline constexpr int IDC_B = 4292;\n",
       4292, "IDC_B"},
      {"CR LF lines",
       "inline constexpr int IDC_A = 4291;\r\ninline constexpr int IDC_B = 4292;\r\n", 4292,
       "IDC_B"},
      {"define form", "#define IDC_OLD 4292\r\n", 4292, "IDC_OLD"},
      {"last line without end", "#define IDC_OLD 4292", 4292, "IDC_OLD"},
      {"inside a longer number", "inline constexpr int IDC_A = 14292;\n#define IDC_B 42921\n", 4292,
       nullptr},
      {"followed by more", "#define IDC_A 4292 + 1\ninline constexpr int IDC_B = 4292 ;x\n", 4292,
       nullptr},
      {"in a comment", "// IDC_A = 4292\n", 4292, nullptr},
      {"first definition wins", "#define IDC_A 7\n#define IDC_B 7\n", 7, "IDC_A"},
  };
  for (const auto& c : cases) {
    const auto symbol = FindControlSymbol(c.header, c.id);
    if (c.symbol) {
      ASSERT_TRUE(symbol) << c.name;
      EXPECT_EQ(*symbol, c.symbol) << c.name;
    } else {
      // value_or("") puts a wrongly found symbol into the failure message, where a bare optional
      // could not be printed.
      EXPECT_FALSE(symbol) << c.name << ": " << symbol.value_or("");
    }
  }
}

// Escaping writes a newline as \n, a lone CR as \r, and puts a backslash before each quote and
// each backslash. The "C:\\path\\n" case shows that a typed backslash before n is doubled, so it
// reads back as text and not as a newline.
TEST(HelpSource, EscapingKeepsAnEntryOnOneLineAndReadsBack) {
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {
      {"plain", "plain"}, {"two\nlines", "two\\nlines"},      {"two\r\nlines", "two\\nlines"},
      {"a\rb", "a\\rb"},  {"say \"yes\"", "say \\\"yes\\\""}, {"C:\\path\\n", "C:\\\\path\\\\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeHelpText(c.typed), c.written) << c.typed;
    const std::string back = UnescapeHelpText(c.written);
    // CR LF is written as a single \n, so it reads back as LF alone; every other case reads back
    // exactly as typed.
    EXPECT_EQ(back, std::string(c.typed) == "two\r\nlines" ? "two\nlines" : c.typed);
  }
}

// An entry is added, each of the seven languages edited, and the file
// saved twice: the second save changes no byte, for LF and CR LF files.
TEST(HelpSource, EntryAddedEditedInEachLanguageAndSavedTwice) {
  // The same run is done for an LF file and a CR LF file. The saved file is expected to keep the
  // line end it was loaded with.
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    const fs::path path = keln::test::freshFolder("help") / "helplang.str";
    // The existing file holds one four-line entry: Directive, Label, the EN text and EN_Chk.
    const std::string existing = std::string("Directive:  ") + eol + "Label:  IDC_OTHER" + eol +
                                 "EN:  \"Other\"" + eol + "EN_Chk:  1" + eol;
    write(path, existing);
    HelpSourceFile file;
    ASSERT_TRUE(file.Load(path));
    EXPECT_FALSE(file.FindEntry("IDC_NEW"));
    // AppendEntry returns the index of the new Label line. The text is stored quoted and escaped,
    // and the entry adds kHelpEntryLines lines, starting at index 4 and ending with a form-feed
    // line.
    const std::size_t label = file.AppendEntry("IDC_NEW", "First \"text\"");
    ASSERT_EQ(file.Lines().size(), 4u + kHelpEntryLines);
    EXPECT_EQ(file.Lines()[4], "Directive:  ");
    EXPECT_EQ(file.Lines()[label], "Label:  IDC_NEW");
    EXPECT_EQ(file.Lines()[label + 1], "EN:  \"First \\\"text\\\"\"");
    // A freshly added entry has its NL check line at label + 4, reading 2.
    EXPECT_EQ(file.Lines()[label + 4], "NL_Chk:  2");
    EXPECT_EQ(file.Lines().back(), "\f");
    EXPECT_EQ(file.FindEntry("IDC_NEW"), label);

    for (int l = 0; l < kHelpLanguageCount; ++l) {
      SCOPED_TRACE(kHelpLanguages[l]);
      const std::string text = std::string("Text ") + kHelpLanguages[l] + "\nsecond line";
      // After each SetText the text reads back with its newline, and that language's _Chk line,
      // directly after its text line, reads 1.
      ASSERT_TRUE(file.SetText(label, l, text));
      EXPECT_EQ(file.Text(label, l), text);
      EXPECT_EQ(file.Lines()[*file.LanguageLine(label, l) + 1],
                std::string(kHelpLanguages[l]) + "_Chk:  1");
    }
    EXPECT_EQ(file.Text(1, 0), "Other");
    // The old entry has only an EN line, so looking up its second language must not run into the
    // next entry's lines.
    EXPECT_EQ(file.Text(1, 1), std::nullopt) << "the search stops at the next entry";
    ASSERT_TRUE(file.Save());
    const std::string once = bytesOf(path);
    // rfind(existing, 0) == 0 means the saved bytes begin with the old file, unchanged.
    EXPECT_EQ(once.rfind(existing, 0), 0u) << "the old entry stays as it was";
    EXPECT_EQ(once.find("\r\n") != std::string::npos, eol[0] == '\r');

    HelpSourceFile again;
    ASSERT_TRUE(again.Load(path));
    const auto found = again.FindEntry("IDC_NEW");
    ASSERT_TRUE(found);
    // Index 6 is SV, the last of the seven languages written in the loop above.
    EXPECT_EQ(again.Text(*found, 6), "Text SV\nsecond line");
    ASSERT_TRUE(again.Save());
    // Loading and saving again without edits must reproduce the first save exactly.
    EXPECT_EQ(bytesOf(path), once) << "an unchanged file keeps its bytes";
  }
}

TEST(HelpSource, UnreadableAndUnwritableFilesSaySo) {
  HelpSourceFile file;
  std::string error;
  const fs::path missing = keln::test::freshFolder("nohelp") / "helplang.str";
  EXPECT_FALSE(file.Load(missing, &error));
  EXPECT_EQ(error, "Can't read from " + missing.string());

  const fs::path folder = keln::test::freshFolder("gonehelp");
  write(folder / "helplang.str", "x\n");
  ASSERT_TRUE(file.Load(folder / "helplang.str"));
  // The folder is removed after a successful Load, so Save fails on a file that did load. Only the
  // prefix of the error is checked.
  fs::remove_all(folder);
  EXPECT_FALSE(file.Save(&error));
  EXPECT_EQ(error.rfind("Can't read from or write to " + (folder / "helplang.str").string(), 0), 0u)
      << error;
}

}  // namespace
}  // namespace app
