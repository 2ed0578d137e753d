// English help texts, keyed by dialog-control number. 1425 is the general text
// that a control without a help text of its own shows.
#include "textentry.h"

namespace keln::langmod {

const TextEntry kTextTable[] = {
    {1425,
     "There is no particular help for this item.\n"
     "Press F1 over another control, or click the Help button and then a control, "
     "to see what that control does. The user guide on the Help menu describes "
     "every window of KELN."},

    // Folder chooser.
    {4174, "Makes a new folder inside the selected folder and selects it."},
    {5075,
     "The folders of this computer. Select the folder you want and press OK; "
     "system folders cannot be chosen."},
    {5132, "Says what the chosen folder is used for."},

    // File associations.
    {4513, "The file types that the desktop opens with KELN when you open such a file."},
    {4514, "When ticked, batch files (.KBF) open in KELN, which runs them."},
    {4515,
     "When ticked, a batch file opened from the desktop runs automatically, "
     "without asking anything."},
    {4516, "When ticked, KELN ends after running a batch file opened from the desktop."},
    {4517, "The options below are added to the command that runs a batch file."},
    {4518,
     "When ticked, disc images (.ISO) open in KELN. An image type that another "
     "program opens is left to that program until you tick this box."},
    {4519, "When ticked, KELN project files (.VOL) open in KELN."},

    // About and product information.
    {4000, "The version and build of this program and when it was built."},
    {4003, "The rights notice of this program."},
    {4005, "The legal notice of this program."},
    {4010, "The name of this product."},
    {4029, "The development kits of the maker of KELN."},
    {4030, "The name of this program."},
    {4459, "Opens the page that lists updates of KELN in your web browser."},
    {4573, "Opens the page of the maker's other products in your web browser."},
    {4574, "What the other products of the maker of KELN are for."},
    {4575, "The maker's other products."},
    {4580, "Opens the page of the development kits in your web browser."},
    {4581, "The development kits that are available."},
    {4582, "What the development kits are for."},
    {4585, "The maker's other products."},
    {4670, "Opens the home page of KELN in your web browser."},
    {5526, "A credit for a licensed technology that this program uses."},
    {5527, "A credit for a format that this program writes."},
    {6405, "The program's icon."},
    {6411, "The logo that belongs with the credit beside it."},
};

const int kTextCount = sizeof kTextTable / sizeof kTextTable[0];

}  // namespace keln::langmod
