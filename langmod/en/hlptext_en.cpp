// English help texts, keyed by dialog-control number. 1425 is the general text
// that a control without a help text of its own shows.
#include "textentry.h"

namespace keln::langmod {

const TextEntry kTextTable[] = {
    {4008,
     "The lines of the disc-toolkit engine while it starts: which devices it found and what it "
     "prepared."},
    {4148, "How far the running operation has come."},
    {4362, "Chooses the file the boot image is saved as."},
    {4363,
     "The file the boot image is saved as. Create makes it from the disk in the drive above."},
    {4366,
     "The removable drive whose disk holds the boot image; an image file's path may be typed "
     "instead."},
    {4486, "Erases the whole disc. This takes as long as writing the full disc."},
    {4487, "Erases only the disc's table of contents, so the disc counts as blank. This is quick."},
    {4586, "Answers the question with this button's choice."},
    {4587, "Answers the question with this button's choice."},
    {4588, "Answers the question with this button's choice."},
    {4589, "Answers the question with this button's choice."},
    {4590, "Answers the question with this button's choice."},
    {4591, "Type the value the engine asks for, then choose a button to answer."},
    {4732,
     "The devices the engine found: recorders, readers, the jukebox and the tape unit, with their "
     "state, the running action and its progress, and the result of the last action.\nSelect a "
     "device to use it with the Recorder, Jukebox and Mastering commands; double-click a result to "
     "see its full text."},
    {4735, "How many lines the log window keeps to scroll back to (25 to 150)."},
    {4736, "How many lines the log window shows at once (4 to 25)."},
    {4737,
     "The engine's messages while KELN runs: what each operation did, and why one failed.\nCtrl+L "
     "starts or stops a log file of these messages."},
    {5070,
     "The kind of project that Create makes: a data, audio, mixed-mode or video disc, a new "
     "session on a disc, or an existing project or image to open."},
    {5071,
     "Creates or opens the project chosen in the list beside it; with a project open it closes the "
     "project."},
    {5072, "Changes the settings of the open project."},
    {5500, "How full the recorder's buffer is while it writes."},
    {5502,
     "Stops the running operation. A disc that was being written may be unusable afterwards."},
    {5507, "How far the whole operation has come."},
    {5509, "How far the current track has come."},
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

    // Run KELN Command.
    {5107,
     "Type one command of the engine's command language, for example a command word followed by "
     "its arguments, then choose Execute. A volume command works on the open project, a "
     "recorder command on the selected recorder."},

    // Start window.
    {5494, "Creates a new project of the type chosen in the project bar."},
    {5496, "Opens an existing project file."},
    {5492, "Copies a disc from one drive to one or more recorders."},
    {5489, "Adds a new session to the disc in the selected recorder."},
    {5491, "Clear this box so that the start window does not show the next time KELN starts."},
    {8, "Closes the start window without starting anything."},
};

const int kTextCount = sizeof kTextTable / sizeof kTextTable[0];

}  // namespace keln::langmod
