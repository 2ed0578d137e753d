// Writes the help-text table of one language module from the help-text
// source: keln_makehelptexts <helplang.str> <language code> <table.cpp>
// <ids header>... An entry's label is a control symbol that one of the
// headers defines, or the control's number. An unknown symbol, or an entry
// without a text in the language, fails the build with a message naming it.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <app/dialogs/helpsourcefile.h>

namespace {

std::string cLiteral(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

bool isNumber(const std::string& s) {
  return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s helplang.str code table.cpp [ids headers...]\n", argv[0]);
    return 2;
  }
  app::HelpSourceFile source;
  std::string error;
  if (!source.Load(argv[1], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int language = -1;
  for (int l = 0; l < app::kHelpLanguageCount; ++l) {
    if (std::string(app::kHelpLanguages[l]) == argv[2])
      language = l;
  }
  if (language < 0) {
    std::fprintf(stderr, "unknown language code %s\n", argv[2]);
    return 2;
  }
  std::map<std::string, int> ids;
  for (int i = 4; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    for (auto& [symbol, id] : app::ControlDefinitions(text.str()))
      ids.emplace(symbol, id);
  }

  std::ostringstream table;
  table << "// Made by keln_makehelptexts from helplang.str; edit that file, not this.\n"
        << "#include \"textentry.h\"\n\nnamespace keln::langmod {\n\n"
        << "const TextEntry kTextTable[] = {\n";
  int count = 0;
  const std::string label = "Label:  ";
  const auto& lines = source.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(label, 0) != 0)
      continue;
    const std::string symbol = lines[i].substr(label.size());
    int id = 0;
    if (isNumber(symbol)) {
      id = std::stoi(symbol);
    } else if (auto found = ids.find(symbol); found != ids.end()) {
      id = found->second;
    } else {
      std::fprintf(stderr, "%s:%zu: no ids header defines %s\n", argv[1], i + 1, symbol.c_str());
      return 1;
    }
    const auto text = source.Text(i, language);
    if (!text) {
      std::fprintf(stderr, "%s:%zu: %s has no %s text\n", argv[1], i + 1, symbol.c_str(), argv[2]);
      return 1;
    }
    table << "    {" << id << ", " << cLiteral(*text) << "},\n";
    ++count;
  }
  if (count == 0)
    table << "    {0, \"\"},\n";
  table << "};\n\nconst int kTextCount = " << count << ";\n\n}  // namespace keln::langmod\n";

  // Rewritten only when it changes, so an unchanged source rebuilds nothing.
  std::ifstream old(argv[3], std::ios::binary);
  std::ostringstream oldText;
  oldText << old.rdbuf();
  if (oldText.str() == table.str())
    return 0;
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << table.str();
  return out ? 0 : 1;
}
