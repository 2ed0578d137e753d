#pragma once
// Texts by number for the windows of the program. Start-up registers the
// tables that the language modules filled (UI texts and help texts); until
// then, and for a number a table does not hold, a text is empty.
#include <langmod/textfunc.h>

#include <string>

namespace app {

// The table stays the caller's; null takes a registration back.
void RegisterUiTexts(const STextFunc* table);
void RegisterHelpTexts(const STextFunc* table);

// Entry 0 (txt_get) of each table, or a function that answers "" for every
// number while none is registered. Windows copy it when they are made.
TxtGetFn UiTextFunction();
TxtGetFn HelpTextFunction();

// The text, copied at once (the module's buffer is reused by its next call).
std::string UiText(int id);
std::string HelpText(int id);

// A text with "%s" in it, filled with one argument; only the first "%s" is
// replaced, and no other conversion is interpreted, so a text from a module
// cannot make the program read arguments that are not there.
std::string FillText(const std::string& format, const std::string& arg);

// The same for the first "%d", filled with a number.
std::string FillNumber(const std::string& format, int number);

}  // namespace app
