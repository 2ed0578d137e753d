#pragma once
// The engine's error codes, by name. Every failure of an engine function
// fills the caller's TKError_t with one class and one code from here (or the
// two codes that callers test by number, TK_ERR_NOT_INITIALIZED and
// TK_ERR_NO_DISC, which records.h holds beside TKError_t) and a text.
// Callers and tests compare codes, never texts.

#include <kelntk32/records.h>

#include <cstdint>

enum : uint32_t {
  // Class TK_CLASS_ENGINE: the call itself could not be done.
  TK_ERR_ALREADY_STARTED = 101,   // InitKelnToolkitEx while the engine runs
  TK_ERR_INVALID_ARGUMENT = 110,  // a null record, an empty or malformed text
  TK_ERR_BUFFER_TOO_SMALL = 111,  // the caller's buffer cannot hold the answer
  TK_ERR_NOT_SIMULATED = 120,     // the simulated devices do not offer the function
  TK_ERR_BAD_HANDLE = 130,        // a handle that is 0, stale or of another kind
  TK_ERR_NO_RECORDER = 131,       // no recorder or reader at the address asked for
  TK_ERR_FOLDER_NOT_FOUND = 140,  // a folder that does not exist
  TK_ERR_FILE_IO = 141,           // a host file could not be read or written
  TK_ERR_STATE_FOLDER = 142,      // the engine's state folder cannot be made
  TK_ERR_FILE_EXISTS = 143,       // a file is at the name a host file was to get, and the
                                  // caller did not agree to replace it; nothing was written
  TK_ERR_NOT_PLAIN_FILE = 144,    // a link, folder or device is at that name: nothing is
                                  // written through or over it
  TK_ERR_VOLUME_NOT_FOUND = 150,  // no volume of that name in the working folder
  TK_ERR_VOLUME_IN_USE = 151,     // the volume is open
  TK_ERR_UNKNOWN_COMMAND = 160,   // a command word the engine does not know
  TK_ERR_COMMAND_SYNTAX = 161,    // a known word with arguments it cannot take
  TK_ERR_BATCH_FILE = 162,        // the batch file cannot be read
  TK_ERR_LOG_ACTIVE = 170,        // logging is already on
  TK_ERR_LOG_INACTIVE = 171,      // logging is off
  TK_ERR_LOG_INCOMPLETE = 172,    // lines could not be written to the log (a full disk)
  TK_ERR_INTERRUPTED = 180,       // the user asked to stop (GetUserInterrupt)
  TK_ERR_OUT_OF_MEMORY = 190,     // the engine ran out of memory; nothing was changed
  TK_ERR_INTERNAL = 191,          // an unexpected fault inside the engine; the text names it

  // Class TK_CLASS_WORLD: the simulated world refused.
  TK_ERR_WORLD_FILE = 200,  // the world file cannot be read or is malformed
  TK_ERR_INJECTED = 210,    // default code of a fault injected by the world

  // Class TK_CLASS_ENGINE: the tape unit.
  TK_ERR_TAPE_NOT_FOUND = 300,  // no tape unit at the tape defaults' bus and target
  TK_ERR_TAPE_OPEN = 301,       // tk_inittape while a unit is open
  TK_ERR_TAPE_CLOSED = 302,     // a tape call while no unit is open
  TK_ERR_TAPE_FULL = 303,       // the tape has no room for what is written; the files before stay
  TK_ERR_TAPE_FORMAT = 304,     // a tape that is blank, damaged or holds nothing the engine reads
  TK_ERR_TAPE_NAME = 305,       // a file name on a tape that would leave the folder restored into

  // Class TK_CLASS_ENGINE: jukeboxes.
  TK_ERR_NOT_IN_JUKEBOX = 310,  // the device is not a drive of any jukebox
  TK_ERR_NO_ELEMENT = 311,      // an element number the jukebox does not have
  TK_ERR_ELEMENT_EMPTY = 312,   // a move from an element that holds no medium
  TK_ERR_ELEMENT_FULL = 313,    // a move onto an element that holds a medium

  // Class TK_CLASS_ENGINE: volumes, tracks and the files of a track.
  TK_ERR_VOLUME_EXISTS = 400,    // tk_newvol: a volume of that name is already there
  TK_ERR_VOLUME_FILE = 401,      // a volume file that is damaged, truncated or foreign
  TK_ERR_VOLUME_BUSY = 402,      // a call on a volume from inside a call on that volume
  TK_ERR_NO_TRACK = 403,         // no such track, or no track selected
  TK_ERR_TRACK_KIND = 404,       // the call does not suit the kind of track
  TK_ERR_TOO_MANY_TRACKS = 405,  // a volume holds at most 99 tracks
  TK_ERR_PATH_NOT_FOUND = 406,   // no file or folder of that path in the track
  TK_ERR_NAME_EXISTS = 407,      // the track already holds that name
  TK_ERR_BAD_NAME = 408,         // a name the track's file systems cannot hold
  TK_ERR_NO_MORE_FILES = 409,    // tk_getnextfile past the last entry
  TK_ERR_HOST_PATH = 410,        // a host file or folder missing, unreadable, a link loop
  TK_ERR_NOT_EMPTY = 411,        // a folder that still holds entries
  TK_ERR_TOO_DEEP = 412,         // deeper than the track's maximum nesting level
  TK_ERR_TOO_MANY_DIRS = 413,    // more folders than the track's maximum
  TK_ERR_FS_UNSUPPORTED = 414,   // a file system or track kind that cannot be written yet
  TK_ERR_CONVERSION = 415,       // writing a physical image failed
  TK_ERR_AUDIO = 416,            // an audio file that cannot be read or decoded
  TK_ERR_VERIFY = 417,           // verification found sources that changed or vanished
  TK_ERR_BOOT_IMAGE = 418,       // a boot image that does not suit its media type
  TK_ERR_NO_PACKET_TRACK = 419,  // tk_endipw on a volume without a packet-written track
  TK_ERR_SOUND_OUTPUT = 425,     // the sound output cannot be opened or fails while playing
  TK_ERR_VIDEO_STREAM = 426,     // a multimedia file the video disc type does not take

  // Class TK_CLASS_ENGINE: device jobs and the discs they work on.
  TK_ERR_DEVICE_BUSY = 500,   // the device runs a job already
  TK_ERR_NO_JOB = 501,        // tk_setcdrstatus while the device runs no job
  TK_ERR_CANNOT_WRITE = 502,  // the device cannot write this (a reader, the medium, WriteEnable)
  TK_ERR_DISC_NOT_WRITABLE = 503,  // pressed, closed, or holding an unfinished session
  TK_ERR_DISC_FULL = 504,          // what is to be written does not fit the free sectors
  TK_ERR_WRONG_MEDIUM = 505,       // the disc is of another medium than what is to be written
  TK_ERR_NOT_REWRITABLE = 506,     // erase or format of a disc that is not rewritable
  TK_ERR_DISC_EMPTY = 507,         // a blank disc where one with contents is needed
  TK_ERR_DISC_CHANGED = 508,       // the disc is not the one a session was made for
  TK_ERR_CUE_SHEET = 509,          // a CUE sheet that is malformed or names files it may not
  TK_ERR_NO_BOOT_DISK = 510,       // no disk with data in the drive a boot image is read from
  TK_ERR_DRIVE_ACCESS = 511,       // a real drive that cannot be opened: held elsewhere, no access
  TK_ERR_DRIVE_FAILED = 512,       // a real drive reported a failure; the text is the drive's
  TK_ERR_AUDIO_AFTER_SESSION = 513,  // audio for a disc that holds sessions already: players
                                     // play audio only from a disc's first session

  // Class TK_CLASS_ENGINE: DDP image sets and their checksums.
  TK_ERR_DDP_SET = 600,     // a DDP set that is damaged, incomplete or foreign; the text names
                            // the file and the field
  TK_ERR_SET_EXISTS = 601,  // the set's folder (or a file of its name) is already there
  TK_ERR_CHECKSUM = 602,    // files that differ from the checksum file, or none to check against

  // Class TK_CLASS_ENGINE: UDF file systems.
  TK_ERR_UDF_REVISION = 440,  // a UDF revision the engine cannot write
  TK_ERR_UDF_NAME = 441,      // a file name or link target UDF cannot record
  TK_ERR_UDF_LAYOUT = 442,    // the file data or free sectors do not allow the UDF structures
};
