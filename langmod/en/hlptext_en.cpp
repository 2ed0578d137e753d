// English help texts, keyed by dialog-control number. 1425 is the general text
// that a control without a help text of its own shows.
#include "textentry.h"

namespace keln::langmod {

// Each entry pairs a dialog-control number with the help text for that control. The array is not
// sorted by number: 4148 comes before 4066, and 4092 before 4091. A new entry can therefore go
// into any group. No number appears in more than one entry, so a repeated key never has to be
// settled. Controls that share a text still need an entry each, as 4586 to 4590 do. Inside a text,
// "\n" starts a new paragraph, as in 4732, 4737 and 1425. Numbers outside the 4000 to 6413 band,
// such as 8 and 57670, are ordinary keys like the rest.
const TextEntry kTextTable[] = {
    {4008,
     "The lines of the disc-toolkit engine while it starts: which devices it found and what it "
     "prepared."},
    {4148, "How far the running operation has come."},
    {4066, "The sound card the audio editor plays on."},
    {4067, "The sound card the audio editor records from."},
    {4068, "The input of the recording sound card that this group's settings change."},
    {4069, "Further settings of the chosen recording input, where the card has some."},
    {4070, "Moves the recording input's level towards the left or the right channel."},
    {4071, "Records from this input when checked."},
    {4072, "The recording input's level: up is louder."},
    {4073, "The output control of the playback sound card that this group's settings change."},
    {4074, "Further settings of the chosen playback control, where the card has some."},
    {4075, "Moves the playback level towards the left or the right speaker."},
    {4076, "Plays through this control when checked."},
    {4077, "The playback level: up is louder."},
    {4043, "The value to use; type it or step it with the arrows beside it."},
    {4044, "Steps the value beside it up or down; held down, it steps faster."},
    {4046, "The second value to use; type it or step it with the arrows beside it."},
    {4047, "Steps the second value up or down; held down, it steps faster."},
    {4160, "Pauses playing or recording; pressed again, goes on from where it paused."},
    {4161, "Plays the file from its beginning."},
    {4162, "Records a new piece of audio from the sound input, replacing the last recording."},
    {4163, "Saves the recording as a WAV file."},
    {4165, "Stops playing or recording and goes back to the beginning."},
    {4166, "Switches the large time between the time played and the time left."},
    {5117,
     "Where the file plays; drag it to go to another place, which plays from there when you let "
     "go."},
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

    // Audio encoding settings.
    {4080,
     "The bit rate of the encoded audio in kilobits a second; for PCM (WAV) the bits of each "
     "sample. Higher rates sound better and make larger files."},
    {4082,
     "Mono, stereo, or for MP2 joint stereo, which saves room on sound that is alike in both "
     "channels."},
    {4084,
     "The format audio files are encoded in, and its settings. Each format keeps its own "
     "settings."},
    {4086, "The sample rate of the encoded audio. 44100 Hz is the rate of audio CDs."},
    {4088, "Encodes MPEG-1 Layer II (MP2) files."},
    {4089, "Encodes MP3 files."},
    {4090, "Encodes Ogg Vorbis files."},
    {4092, "The folder converted files are saved in."},
    {4091, "Chooses the folder converted files are saved in."},
    {4094, "Writes uncompressed PCM audio in WAV files."},
    {4095, "The WMA profile: its bit rate, sample rate and channels together."},
    {4096, "Encodes WMA files with the profile chosen beside it."},

    // Audio file conversion.
    {4102, "Changes the format and settings the files are converted to."},
    {4104, "The format and settings the files are converted to."},
    {4106,
     "The folders of this computer. Right-click a folder to add its audio files to the conversion "
     "list, with or without its subfolders."},
    {4107,
     "The files of the folder chosen on the left. Double-click a file, or right-click for more "
     "choices, to add it to the conversion list."},
    {4109, "Chooses the folder converted files are saved in."},
    {4110,
     "The files to convert, with the result of each. Drag audio files or folders here from the "
     "file manager, or add them from the explorer above. Delete removes the selected files; a "
     "click on a column heading sorts the list."},
    {4112,
     "The folder converted files are saved in. A converted file never replaces an existing file: "
     "it gets a numbered name instead."},
    {4113, "Saves each converted file in the folder of its source file."},
    {4114, "Saves the converted files in the folder shown beside it."},

    // The folder question of the conversion list.
    {4179, "Leaves this folder out."},
    {4458, "The folder the question is about."},
    {4845, "Adds the files of this folder, without its subfolders."},
    {4847,
     "Adds the files of this folder and of every folder still to come, without their subfolders."},
    {5513, "Adds the files of this folder and of all its subfolders."},
    {5514,
     "Adds the files of this folder and of every folder still to come, with all their subfolders."},

    // Folder chooser.
    {4174, "Makes a new folder inside the selected folder and selects it."},
    {5075,
     "The folders of this computer. Select the folder you want and press OK; "
     "system folders cannot be chosen."},
    {5132, "Says what the chosen folder is used for."},

    // Explorer panes of the project window.
    {5074,
     "The files of the folder selected on the left. Press Ctrl+C, or drag them onto the project "
     "below, to add the selected files and folders to the project."},
    {5076,
     "The folders of this computer and, below them, the discs in the recorders. Selecting a "
     "recorder reads its disc."},
    {5080, "Reads the folders and the recorders' discs again."},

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
    // New project wizard.
    {4807, "When ticked, the disc starts from a boot image, as set on the Boot Image tab."},
    {4812,
     "The name of the new project. Its project file is this name with .VOL in the project "
     "folder; the name may not hold \\ \" % & ' * , . / : ; < > ? or |."},
    {4815, "The kind of project selected in the list beside it."},
    {4816,
     "The kinds of project for the chosen medium. Rest the mouse on a kind to read what it is "
     "for."},
    {4817,
     "When ticked, the disc is formatted by the recorder while it is written, and its track is "
     "written at once."},
    {4818, "The options of the chosen kind of project, one tab for each group."},
    {4819, "The folder where the project file is made."},
    {4823, "The size of the disc the project is made for."},
    {4825, "The medium the project is made for: CD, DVD, HD DVD or Blu-ray."},
    {4828, "When ticked, the DDP image made from this project asks for CSS encryption."},
    {4830, "Says why the project cannot be made under the name typed."},
    {6413, "When ticked, a DVD-Video disc is padded to the 1 GB that some players need."},
    // Its ISO page.
    {4987,
     "How file and folder names that are not ISO 9660 names are written: kept as they are with "
     "Joliet names beside them, or translated to ISO names."},
    {4958,
     "When ticked, the disc carries UNIX Rock Ridge information: long names, owners and access "
     "modes."},
    {4960, "The owner id the files and folders get on the disc (-999999999 to 999999999)."},
    {4959, "The group id the files and folders get on the disc (-999999999 to 999999999)."},
    {6412,
     "When ticked, the project is laid out so that files can be added after the DVD-Video "
     "contents were imported."},
    {4980, "Owner may read the files."},
    {4981, "Owner may change the files."},
    {4982, "Owner may run the files."},
    {4972, "Group may read the files."},
    {4973, "Group may change the files."},
    {4974, "Group may run the files."},
    {4977, "Others may read the files."},
    {4978, "Others may change the files."},
    {4979, "Others may run the files."},
    {4969, "Owner may list the folders."},
    {4970, "Owner may change the folders."},
    {4971, "Owner may open the folders."},
    {4961, "Group may list the folders."},
    {4962, "Group may change the folders."},
    {4963, "Group may open the folders."},
    {4966, "Others may list the folders."},
    {4967, "Others may change the folders."},
    {4968, "Others may open the folders."},
    // Its UDF page.
    {4995,
     "How the UDF track is written: at once, or in fixed or variable packets that can be added "
     "to later."},
    {4997, "The UDF version of the data track. Packet writing needs version 1.50 or later."},
    {4999, "The UDF version of DVD-Video and DVD-Audio tracks."},
    // Its audio page.
    {4868,
     "Disc at once writes the whole disc in one pass, with the pauses you set; track at once "
     "writes each track by itself, with pauses of two seconds."},
    {4859, "The pause before each track in frames, 75 to a second (0 to 750)."},
    {4860, "Raises or lowers the pause by one frame."},
    {4862, "The pause in seconds."},
    {4867, "Adds CD-Text: titles and performers that players can show."},
    // Its boot page.
    {4903, "The boot image the disc starts from."},
    {4905, "Chooses the boot image file."},
    {4906, "Makes a boot image from a disk or an image file."},
    {4907,
     "The drive a computer sees when it starts from the disc: none, a floppy disk of one of "
     "three sizes, or a hard disk."},
    // Append dialog.
    {4021,
     "The tracks on the disc in the recorder. The new session continues after the chosen track; "
     "the first track of the last session is the safe choice."},
    {4024, "The new track holds data in mode 1."},
    {4028, "The new track holds data in mode 2 (CD-ROM XA)."},
    {4023, "The new track holds audio."},
    {4025,
     "The name of the new volume after an audio track: letters, digits and underscores; blanks "
     "become underscores."},
    // External image dialog.
    {5740, "The image file that the project is made from."},
    {5702, "The image is of a CD."},
    {5703, "The image is of a DVD."},
    {5700, "The image is of a Blu-ray disc."},
    {5701, "The image is of an HD DVD."},
    {5716, "The DVD has one layer."},
    {5714, "The DVD has two layers; the second is read from the outside in."},
    {5715, "The DVD has two layers, each read from the inside out."},
    {5710, "The Blu-ray disc has one layer."},
    {5711, "The Blu-ray disc has two layers."},
    {5712, "The HD DVD has one layer."},
    {5713, "The HD DVD has two layers."},
    {5724, "The sector where the second layer of the DVD begins."},
    {5772, "Changes the sector where the second layer begins."},
    {5773, "Whether the DVD image is a data disc or a DVD-Video disc."},
    {5752, "The kind of track in the CD image: data mode 1, XA, CD-i or audio."},
    {5755,
     "The size of each sector in the image; the ECC/EDC and scrambled kinds are raw 2352-byte "
     "sectors."},
    {5754, "When ticked, the pause before the track is part of the image file."},
    {5750, "The length of the pause before the track in frames, 75 to a second (0 to 4500)."},
    {4809, "Chooses the folder where the project file is made."},
    {57670, "Starts help mode: click a control to read what it does."},
    // New track dialog.
    {4370, "The new track holds an ISO 9660 file system."},
    {4371, "The new track holds an ISO 9660 file system with a UDF file system beside it."},
    {4372, "The new track holds a UDF file system only."},
    {4373, "The new track holds a CD-ROM XA file system (CDs only)."},
    {4369, "The new track is an audio track (CDs only)."},
    // ISRC and pause dialogs.
    {4480,
     "The International Standard Recording Code of the track: twelve letters and digits, for "
     "example USRC17607839."},
    {4482, "The pause before the track in frames, 75 to a second."},
    {4485, "Raises or lowers the pause by one frame."},
    // The Rock Ridge properties of files and folders.
    {5226, "The file or folder whose Rock Ridge properties are changed."},
    {5232, "Owner may read the file, or list the folder."},
    {5233, "Owner may change the file, or add and remove entries of the folder."},
    {5234, "Owner may run the file, or enter the folder."},
    {5222, "Group may read the file, or list the folder."},
    {5223, "Group may change the file, or add and remove entries of the folder."},
    {5224, "Group may run the file, or enter the folder."},
    {5229, "Others may read the file, or list the folder."},
    {5230, "Others may change the file, or add and remove entries of the folder."},
    {5231, "Others may run the file, or enter the folder."},
    {5221, "The number of the owner on the disc (0 to 9999)."},
    {5220, "The number of the group on the disc (0 to 9999)."},
    {5219, "When ticked, a folder's files and folders, all the way down, get the same values too."},
    // The one-line text prompt.
    {4472, "Type the text asked for above."},
    // Layer break dialog.
    {4728, "The sector where the second layer begins, within the limits shown above."},
    {4730, "Moves the layer break by the sectors it must be a multiple of."},
    // Image source dialog.
    {4777, "Mounts a DDP image."},
    {4778, "Mounts a physical image file."},
    {4779, "Mounts the image on the tape drive."},
    {5720, "The sector where the second layer of the Blu-ray disc begins."},
    {5722, "The sector where the second layer of the HD DVD begins."},
    {5770, "Changes the sector where the second layer of the Blu-ray disc begins."},
    {5771, "Changes the sector where the second layer of the HD DVD begins."},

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
    {5439,
     "The space the volume can still take on its medium; 0 when it holds more than the medium "
     "can."},
    {5441, "How much the volume's medium can hold, in megabytes and 2048-byte sectors."},
    {5443, "How much the volume holds now, in megabytes and 2048-byte sectors."},
    {5445, "The name of the open volume."},
    {5447, "How many tracks the volume has."},
    {5449, "The session of the disc that the volume becomes."},
    {5451, "The kind of project the volume is."},
    {5454,
     "The media catalog code (UPC/EAN) written to the CD: 13 digits, or nothing for a disc "
     "without one."},
    {5457, "The copy protection the DVD's sectors announce (CPR_MAI of the sector header)."},
    {5471,
     "The sector at which the second layer of a dual-layer DVD begins. Choose Change to set "
     "it."},
    {5472,
     "Sets the layer break of a dual-layer DVD: a multiple of 16 sectors from 160000 to 2086912."},
    {5475, "The linear density the DVD's control data gives; it follows the medium."},
    {5477, "Text written into the DVD's disc manufacturing information, at most 2047 bytes."},
    {5479, "The lowest read-out rate the DVD's control data asks of a player."},
    {5481, "The DVD book version written into the disc's control data."},
    {5483, "The track density the DVD's control data gives; it follows the medium."},
    {5485, "Whether the two layers of the DVD are read in parallel or in opposite directions."},
    {4126, "The image file the audio track is made of; empty for a track built from files."},
    {4391, "The image file the data track is made of; empty for a track built from files."},
    {4134, "Marks the track as four-channel audio."},
    {4135,
     "Tells players that the track may not be copied digitally. Clear it to allow digital copies."},
    {4144, "Marks the track as recorded with pre-emphasis, so that players apply de-emphasis."},
    {4138,
     "The International Standard Recording Code of the track: 12 characters, two letters, three "
     "letters or digits, then seven digits. Leave it empty for none."},
    {4140,
     "The pause before the track in frames (75 frames are one second): 150 to 225 before the first "
     "track, up to 4500 before the others. It can be changed only when the disc is written at "
     "once."},
    {4142, "Changes the pause before the track one frame at a time."},
    {4143, "The pause before the track in seconds."},
    {5373,
     "The group id that files and folders get on the disc when they bring none of their own."},
    {5374,
     "The owner id that files and folders get on the disc when they bring none of their own."},
    {5392,
     "Gives the owner read permission on the files of the track, unless they bring their own."},
    {5393,
     "Gives the owner write permission on the files of the track, unless they bring their own."},
    {5394,
     "Gives the owner execute permission on the files of the track, unless they bring their own."},
    {5385,
     "Gives the group read permission on the files of the track, unless they bring their own."},
    {5386,
     "Gives the group write permission on the files of the track, unless they bring their own."},
    {5387,
     "Gives the group execute permission on the files of the track, unless they bring their own."},
    {5389,
     "Gives all others read permission on the files of the track, unless they bring their own."},
    {5390,
     "Gives all others write permission on the files of the track, unless they bring their own."},
    {5391,
     "Gives all others execute permission on the files of the track, unless they bring their own."},
    {5382,
     "Gives the owner read permission on the folders of the track, unless they bring their own."},
    {5383,
     "Gives the owner write permission on the folders of the track, unless they bring their own."},
    {5384,
     "Gives the owner execute (enter) permission on the folders of the track, unless they bring "
     "their own."},
    {5375,
     "Gives the group read permission on the folders of the track, unless they bring their own."},
    {5376,
     "Gives the group write permission on the folders of the track, unless they bring their own."},
    {5377,
     "Gives the group execute (enter) permission on the folders of the track, unless they bring "
     "their own."},
    {5379,
     "Gives all others read permission on the folders of the track, unless they bring their own."},
    {5380,
     "Gives all others write permission on the folders of the track, unless they bring their own."},
    {5381,
     "Gives all others execute (enter) permission on the folders of the track, unless they bring "
     "their own."},
    {5396, "Asks for the start sector of each file as it is added to the track."},
    {5399, "How names that ISO 9660 does not allow are handled on the track."},
    {5401, "Adds only files whose archive attribute is set."},
    {5402, "Adds hidden files too when a folder is added."},
    {5403, "Adds system files too when a folder is added."},
    {5404, "Makes the files of the track hidden on the disc."},
    {5405, "How deep folders may be nested on the track: 1 to 24."},
    {5407, "Changes the nesting level one step at a time."},
    {5414, "Clears the archive attribute of each file once it has been added."},
    {5420,
     "The name of the file on the disc that holds the abstract of the volume, at most 129 bytes."},
    {5422,
     "The program that made the volume, as the volume descriptor names it, at most 129 bytes."},
    {5424,
     "The name of the file on the disc that holds the bibliographic record, at most 129 bytes."},
    {5426,
     "The name of the file on the disc that holds the copyright statement, at most 129 bytes."},
    {5428, "Who prepared the data of the volume, at most 129 bytes."},
    {5431, "Who publishes the volume, at most 129 bytes."},
    {5433, "The system that can make use of the volume's system area, at most 129 bytes."},
    {5435, "The name of the volume that systems show for the disc, at most 129 bytes."},
};

// The count is the whole array's byte size divided by the size of one entry, so it follows the
// table as entries are added or removed and needs no end-marker entry. With the 300 entries above
// it comes to 300. Code that walks the table stops at this count, not at a sentinel. The sizeof
// trick works only on the array itself; on a pointer to its first entry it would give a wrong
// count.
const int kTextCount = sizeof kTextTable / sizeof kTextTable[0];

}  // namespace keln::langmod
