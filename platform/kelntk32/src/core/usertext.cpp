/*
 * Rewrites engine failure texts into the words a user reads. Internal names of entry points
 * followed by ": " are cut wherever they begin a word, and when the first one is a known
 * operation, its phrase leads the text. A job stopped by request gets a fixed sentence about the
 * user's stop, followed by whatever else the job reported. operationWords serves the same table to
 * lines of the engine log.
 */
#include "core/usertext.h"

#include <kelntk32/errors.h>

#include <cctype>
#include <functional>
#include <map>

namespace keln::tk {

namespace {

// The table is built once, on first use; std::less<> lets string_view keys be looked up without
// making a string. Several entry points share one phrase, so a phrase alone cannot tell which of
// them was called.
const std::map<std::string, const char*, std::less<>>& operations() {
  static const std::map<std::string, const char*, std::less<>> table = {
      {"InitKelnToolkitEx", "Starting the disc-toolkit engine"},
      {"ExitKelnToolkit", "Stopping the disc-toolkit engine"},
      {"CheckToolkitVersion", "Checking the disc-toolkit engine's version"},
      {"ParseCommand", "Running the command"},
      {"ParseCommandHandle", "Running the command"},
      {"GetCommandEngine", "Reading the command"},
      {"GetCommandLineKind", "Reading the command"},
      {"tk_batch", "Running the batch file"},
      {"tk_setworkingdir", "Setting the working folder"},
      {"tk_getworkingdir", "Reading the working folder"},
      {"tk_setgenparms", "Setting the generator parameters"},
      {"tk_setgenparms_ex", "Setting the generator parameters"},
      {"tk_setgendefaults", "Setting the generator defaults"},
      {"tk_setgendefaults_ex", "Setting the generator defaults"},
      {"tk_initgen", "Starting the generator"},
      {"tk_startlogging", "Starting the engine log"},
      {"tk_stoplogging", "Stopping the engine log"},
      {"tk_scancdr", "Looking for recorders and readers"},
      {"tk_scandisk", "Looking for removable drives"},
      {"tk_scanjuke", "Looking for jukeboxes"},
      {"tk_scantape", "Looking for tape units"},
      {"tk_vdir", "Listing the volumes"},
      {"tk_delvol_byname", "Deleting the volume"},
      {"tk_delvol", "Deleting the volume"},
      {"tk_getmmfileinfo", "Reading the audio file"},
      {"tk_createbootimage", "Making the boot image"},
      {"tk_createbootimage_ex", "Making the boot image"},
      {"tk_verifyfilecrc", "Checking the file"},
      {"tk_mp3towave", "Converting the audio file to WAV"},
      {"tk_initcdr", "Opening the recorder"},
      {"tk_exitcdr", "Closing the recorder"},
      {"tk_setcommandrecorder", "Choosing the recorder of the engine commands"},
      {"tk_recorderinfo_ex", "Reading the recorder's information"},
      {"tk_setcdrparms_ex", "Setting the recorder's parameters"},
      {"tk_setcdrdefaults_ex", "Setting the recorder defaults"},
      {"tk_eject", "Opening the tray"},
      {"tk_retract", "Closing the tray"},
      {"tk_setwanteddisc", "Asking the drive for a disc"},
      {"tk_discinfo_ex", "Reading the disc"},
      {"tk_readtrack", "Reading the track"},
      {"tk_readsector", "Reading the sector"},
      {"tk_readcd", "Reading the disc to an image"},
      {"tk_copycd", "Copying the disc"},
      {"tk_copycddirect", "Copying the disc"},
      {"tk_writecd_vol", "Writing the volume to the disc"},
      {"tk_writecd_handle", "Writing the volume to the disc"},
      {"tk_writecd_vol_estimate", "Measuring the volume against the disc"},
      {"tk_writecd_ext", "Writing the image to the disc"},
      {"tk_writecd_descr", "Writing the track list to the disc"},
      {"tk_writecd_ddp", "Writing the DDP set to the disc"},
      {"tk_fixation", "Closing the disc"},
      {"tk_erasecd", "Erasing the disc"},
      {"tk_format", "Formatting the disc"},
      {"tk_setcdrstatus", "Stopping the device's job"},
      {"tk_getddpinfo", "Reading the DDP set"},
      {"tk_jukeinfo", "Reading the jukebox's information"},
      {"tk_movemedium", "Moving the disc in the jukebox"},
      {"tk_jukemediascan", "Taking the jukebox's inventory"},
      {"tk_inittape", "Opening the tape unit"},
      {"tk_exittape", "Closing the tape unit"},
      {"tk_tapeunitinfo", "Reading the tape unit's information"},
      {"tk_settapeparms", "Setting the tape parameters"},
      {"tk_writetape_handle", "Writing the volume to tape"},
      {"tk_writetape_vol", "Writing the volume to tape"},
      {"tk_writetape_ext", "Writing the image to tape"},
      {"tk_writetape_descr", "Writing the track list to tape"},
      {"tk_cdtotape", "Copying the disc to tape"},
      {"tk_readtape", "Reading the tape"},
      {"tk_tapefiles", "Listing the tape's files"},
      {"tk_restoretape", "Restoring the tape's files"},
      {"tk_writeddpdir_handle", "Writing the DDP set"},
      {"tk_writeddpdir_vol", "Writing the DDP set"},
      {"tk_writeddpdir_ext", "Writing the DDP set"},
      {"tk_writeddpdir_descr", "Writing the DDP set"},
      {"tk_cdtoddpdir", "Copying the disc to a DDP set"},
      {"tk_newvol", "Making the volume"},
      {"tk_openvol", "Opening the volume"},
      {"tk_session", "Starting the next session"},
      {"tk_closevol", "Closing the volume"},
      {"tk_verifyvol", "Verifying the volume"},
      {"tk_shortenednames", "Listing the names the disc shortens"},
      {"tk_physvol", "Making the volume's physical images"},
      {"tk_endipw", "Ending the packet-written track"},
      {"tk_setvolparms_ex", "Setting the volume's parameters"},
      {"tk_getvolinfo", "Reading the volume"},
      {"tk_tdir", "Listing the tracks"},
      {"tk_addcdtext", "Setting the CD-Text"},
      {"tk_createvideotrack", "Making the video track"},
      {"tk_closevideotrack", "Closing the video track"},
      {"tk_addchapter", "Adding the chapter"},
      {"tk_addchapterex", "Adding the chapter"},
      {"tk_adddvdstill", "Adding the still picture"},
      {"tk_adddvdfile", "Adding the video file"},
      {"tk_closevideosession", "Closing the video session"},
      {"tk_newtrk", "Adding the track"},
      {"tk_newtrkext", "Adding the track"},
      {"tk_seltrk", "Selecting the track"},
      {"tk_verifytrk", "Verifying the track"},
      {"tk_phystrk", "Making the track's physical image"},
      {"tk_settrackparms", "Setting the track's parameters"},
      {"tk_importvideots", "Importing the VIDEO_TS folder"},
      {"tk_importaudiots", "Importing the AUDIO_TS folder"},
      {"tk_checkimportts", "Checking the folder to import"},
      {"tk_deltrk", "Deleting the track"},
      {"tk_cd", "Changing the folder"},
      {"tk_getfirstfile", "Listing the folder"},
      {"tk_getnextfile", "Listing the folder"},
      {"tk_copytree", "Adding the folder"},
      {"tk_copy", "Adding the file"},
      {"tk_newdir", "Making the folder"},
      {"tk_rename", "Renaming"},
      {"tk_delete", "Deleting the file"},
      {"tk_deltree", "Deleting the folder"},
      {"tk_readfile", "Reading the file from the volume"},
      {"tk_readfileat", "Reading the file from the volume"},
      {"tk_chmod", "Setting the permissions"},
      {"tk_chown", "Setting the owner"},
      {"tk_chgrp", "Setting the group"},
      {"tk_importbootimage", "Importing the boot image"},
      {"tk_setactivefilesystems", "Setting the file systems"},
  };
  return table;
}

// Letters, digits and the underscore make a name; the cast keeps isalnum defined for bytes above
// 127, such as those of UTF-8 text.
bool nameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The length of an internal name followed by ": " at `at`, or 0: an entry
// point of the table, or any other "tk_" name.
std::size_t internalNameAt(const std::string& text, std::size_t at) {
  // Example: at 0 in "tk_copy: no room" the name runs to 7 and ": " follows, so 7 is returned; in
  // "tk_copy:x" the two characters after the name are ":x", so 0 is returned.
  std::size_t end = at;
  while (end < text.size() && nameChar(text[end]))
    ++end;
  if (end == at || text.compare(end, 2, ": ") != 0)
    return 0;
  const std::string_view name = std::string_view(text).substr(at, end - at);
  // Any name beginning with tk_ counts even when it is absent from the table, so it is cut but
  // brings no phrase. Other names must be in the table, which keeps an ordinary word before a
  // colon, such as "Disc: ", in the text.
  if (name.substr(0, 3) != "tk_" && operations().find(name) == operations().end())
    return 0;
  return end - at;
}

}  // namespace

// Null for a name not in the table, so that callers choose their own wording.
const char* operationWords(std::string_view function) {
  auto it = operations().find(function);
  return it == operations().end() ? nullptr : it->second;
}

std::string userText(const std::string& text, uint32_t code) {
  std::string operation;
  std::string rest;
  // Names further in (a batch line's own failure) are dropped too.
  for (std::size_t i = 0; i < text.size();) {
    // Only a name at a word start is tried, so "xtk_copy: " is kept whole: at 0, "xtk_copy" is
    // neither a tk_ name nor in the table, and at 1 the name does not start a word.
    const bool wordStart = i == 0 || !nameChar(text[i - 1]);
    const std::size_t n = wordStart ? internalNameAt(text, i) : 0;
    if (n == 0) {
      rest += text[i++];
      continue;
    }
    // Only a name at the very start supplies the operation; names further in are cut without
    // changing it.
    if (i == 0)
      if (const char* words = operationWords(std::string_view(text).substr(0, n)))
        operation = words;
    // Skips the name and its ": ". Example: "tk_writecd_vol: tk_copy: disc full" cuts 16 bytes,
    // then 9 bytes, leaving rest "disc full" and the operation "Writing the volume to the disc",
    // and returns "Writing the volume to the disc: disc full".
    i += n + 2;
  }
  // A text that already says "stopped by the user" takes the normal path, so the phrase is not
  // said twice.
  if (code == TK_ERR_INTERRUPTED && rest.find("stopped by the user") == std::string::npos) {
    // What the job says beyond the stop itself (which track, what the disc
    // is left with) follows the words of a cancel.
    static const std::string kStopped = "stopped on request";
    // Example: rest "stopped on request; track 2 is open" gives detail "; track 2 is open", kept
    // as it is because it starts with ';'. Rest "track 2" gives ": track 2", and an empty rest
    // adds nothing.
    std::string detail = rest.rfind(kStopped, 0) == 0 ? rest.substr(kStopped.size()) : rest;
    if (!detail.empty() && detail[0] != ' ' && detail[0] != ';')
      detail = ": " + detail;
    // With no known operation at the start, "The work" takes its place, so an empty text still
    // reads "The work was stopped by the user".
    return (operation.empty() ? std::string("The work") : operation) + " was stopped by the user" +
           detail;
  }
  // Without a known operation, the text comes back with its internal names cut and nothing added.
  if (operation.empty())
    return rest;
  return operation + ": " + rest;
}

}  // namespace keln::tk
