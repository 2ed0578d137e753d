// English user-interface texts by number.
#include "textentry.h"

namespace keln::langmod {

const TextEntry kTextTable[] = {
    {702, "Unable to create KELN Toolkit API object."},
    {278, "first"},
    {940, "a"}, {940, "b"}, {942, "a"}, {942, "b"},
    {278, "second"},
};

const int kTextCount = sizeof kTextTable / sizeof kTextTable[0];

}  // namespace keln::langmod
