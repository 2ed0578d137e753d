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
  TK_ERR_NOT_SIMULATED = 120,     // the function's simulation is not built yet
  TK_ERR_BAD_HANDLE = 130,        // a handle that is 0, stale or of another kind
  TK_ERR_NO_RECORDER = 131,       // no recorder or reader at the address asked for
  TK_ERR_FOLDER_NOT_FOUND = 140,  // a folder that does not exist
  TK_ERR_FILE_IO = 141,           // a host file could not be read or written
  TK_ERR_STATE_FOLDER = 142,      // the engine's state folder cannot be made
  TK_ERR_VOLUME_NOT_FOUND = 150,  // no volume of that name in the working folder
  TK_ERR_VOLUME_IN_USE = 151,     // the volume is open
  TK_ERR_UNKNOWN_COMMAND = 160,   // a command word the engine does not know
  TK_ERR_COMMAND_SYNTAX = 161,    // a known word with arguments it cannot take
  TK_ERR_BATCH_FILE = 162,        // the batch file cannot be read
  TK_ERR_LOG_ACTIVE = 170,        // logging is already on
  TK_ERR_LOG_INACTIVE = 171,      // logging is off
  TK_ERR_INTERRUPTED = 180,       // the user asked to stop (GetUserInterrupt)

  // Class TK_CLASS_WORLD: the simulated world refused.
  TK_ERR_WORLD_FILE = 200,  // the world file cannot be read or is malformed
  TK_ERR_INJECTED = 210,    // default code of a fault injected by the world

  // Class TK_CLASS_ENGINE: the tape unit.
  TK_ERR_TAPE_NOT_FOUND = 300,  // no tape unit at the tape defaults' bus and target
  TK_ERR_TAPE_OPEN = 301,       // tk_inittape while a unit is open
  TK_ERR_TAPE_CLOSED = 302,     // a tape call while no unit is open

  // Class TK_CLASS_ENGINE: jukeboxes.
  TK_ERR_NOT_IN_JUKEBOX = 310,  // the device is not a drive of any jukebox
  TK_ERR_NO_ELEMENT = 311,      // an element number the jukebox does not have
  TK_ERR_ELEMENT_EMPTY = 312,   // a move from an element that holds no medium
  TK_ERR_ELEMENT_FULL = 313,    // a move onto an element that holds a medium

  // Class TK_CLASS_ENGINE: UDF file systems.
  TK_ERR_UDF_REVISION = 440,  // a UDF revision the engine cannot write
  TK_ERR_UDF_NAME = 441,      // a file name or link target UDF cannot record
  TK_ERR_UDF_LAYOUT = 442,    // the file data or free sectors do not allow the UDF structures
};
