#pragma once
// The C interface of the disc-toolkit engine (libkelntk32.so).
//
// Conventions of every function below unless its comment says otherwise:
// - The result is an int: nonzero = success. On failure the caller's
//   TKError_t is filled with class, code and a zero-terminated text; the
//   codes are named in kelntk32/errors.h. Before InitKelnToolkitEx (and after
//   ExitKelnToolkit) every function that takes an error record fails with
//   TK_ERR_NOT_INITIALIZED.
// - Arguments: the 16-bit command mode, the caller's error record, the handle
//   of the device or volume worked on, then the operation's own arguments.
//   The mode's bits belong to the engine.
// - Texts are UTF-8. A function that fills a caller's text buffer takes its
//   size and never writes more than that, terminator included.
// - Records are the caller's buffers unless a comment says the engine owns
//   them. Engine-owned chains stay valid until the next call of the same
//   function or ExitKelnToolkit; callers read them at once and never free
//   them.
// - Handles (TKHandle) are pointer-sized and never reused: a stale handle or 0
//   fails cleanly.
// - Background jobs: functions with a no-wait argument `nw` start the job and
//   return at once when nw is nonzero; the job is followed with
//   tk_getcdrstatus_ex and stopped with tk_setcdrstatus, from any thread.
// - Threads: every function may be called from any thread; the callbacks of
//   SUserFunc are called on the caller's thread during synchronous work and on
//   an engine thread while a background job runs.

#include <kelntk32/records.h>

#include <cstdint>

extern "C" {

// ---------------------------------------------------------------------------
// User-interface callbacks handed to the engine at start-up. The `reserved`
// arguments carry nothing on this platform.

typedef void (*TKDisplayStatusFn)(void* reserved1, const char* text, void* reserved2, int32_t item);
typedef int32_t (*TKDisplayPercentageFn)(void* reserved, int32_t percent, int32_t type);
typedef int32_t (*TKMessageDialogFn)(void* reserved1, const char* text, void* reserved2,
                                     int32_t type, int32_t focusButton, const char** captions);
typedef int32_t (*TKQuestionDialogFn)(void* reserved1, const char* text, void* reserved2,
                                      int32_t type, int32_t focusButton, const char** captions);
typedef int32_t (*TKGetValueFn)(void* reserved1, const char* prompt, void* reserved2,
                                int32_t minimum, int32_t maximum, int32_t defaultValue,
                                int32_t useDefault, int32_t isSigned, int32_t* value);
typedef int32_t (*TKGetTextFn)(void* reserved1, const char* prompt, void* reserved2,
                               const char* defaultText, char* buffer, int32_t size);
typedef void (*TKWriteLineFn)(void* reserved, const char* text);
typedef void (*TKTemporaryLineFn)(void* reserved, const char* text);
typedef int32_t (*TKGetUserInterruptFn)(void* reserved);

// The nine callbacks, in this order.
struct SUserFunc {
  TKDisplayStatusFn DisplayStatus;
  TKDisplayPercentageFn DisplayPercentage;
  TKMessageDialogFn MessageDialog;
  TKQuestionDialogFn QuestionDialog;
  TKGetValueFn GetValue;
  TKGetTextFn GetText;
  TKWriteLineFn WriteLine;
  TKTemporaryLineFn TemporaryLine;
  TKGetUserInterruptFn GetUserInterrupt;
};

// ---------------------------------------------------------------------------
// Start and stop

// Nonzero when the engine is the version asked for: 3.56.44, or the version
// the world file states. Callable before the start.
int CheckToolkitVersion(int major, int minor, int build);
// Starts the engine with the callbacks (copied; null or a null member means
// none) and the language; the option word is 0x4000000. Reads the world
// (KELN_ENGINE_WORLD) and makes the state folder. Writes its start-up lines
// through TemporaryLine and WriteLine. Nonzero when started; fails while the
// engine runs and when the world file is malformed (class 2).
int InitKelnToolkitEx(const SUserFunc* callbacks, ELanguageType language, uint32_t options,
                      TKError_t* err);
// Stops the engine: closes every device and volume and joins every job.
// Calls after the first do nothing.
void ExitKelnToolkit(void);

// ---------------------------------------------------------------------------
// Command language. Upper-case command words, one command a line; nothing is
// ever passed to a shell.

// Runs one command line; `context` is passed through to the command. The
// command word is matched without regard to case; an unknown word fails with
// TK_ERR_UNKNOWN_COMMAND.
int ParseCommand(const char* line, uint16_t mode, TKError_t* err, void* context);
// Runs one command line on an open device (or 0 for none); `reserved` is 0.
int ParseCommandHandle(const char* line, uint16_t mode, TKError_t* err, int reserved,
                       TKHandle device);
// Which engine part a command line belongs to; nonzero when the line holds a
// known command word: *out = 1 no handle, 2 a volume handle, 3 a device
// handle, 4 the tape unit. Callable before the start; *out untouched on 0.
int GetCommandEngine(const char* line, TKEngine_t* out);
// Runs a batch file of command lines on the caller's thread; `automatic`
// answers questions itself. A relative name is taken in the working folder.
// Every command word is checked before the first command runs; a failing
// command stops the batch and its text names the file and line.
int tk_batch(uint16_t mode, TKError_t* err, const char* file, int automatic);

// ---------------------------------------------------------------------------
// Session

// The working folder: volumes are listed, created and deleted there. A
// relative path is taken from the current working folder; it must exist.
int tk_setworkingdir(uint16_t mode, TKError_t* err, const char* path);
// Fails with TK_ERR_BUFFER_TOO_SMALL (buffer untouched) when `size` bytes
// cannot hold the folder and its terminator.
int tk_getworkingdir(uint16_t mode, TKError_t* err, char* buffer, int size);
// Generator defaults (used by tk_initgen and new volumes) and the current
// generator parameters. MaxNrDirsInVolume keeps only its low 16 bits.
int tk_getgendefaults(uint16_t mode, TKError_t* err, GenParams_t* rec);
int tk_setgendefaults(uint16_t mode, TKError_t* err, const GenParams_t* rec);
int tk_getgendefaults_ex(uint16_t mode, TKError_t* err, GenParamsEx_t* rec);
int tk_setgendefaults_ex(uint16_t mode, TKError_t* err, const GenParamsEx_t* rec);
int tk_getgenparms(uint16_t mode, TKError_t* err, GenParams_t* rec);
int tk_setgenparms(uint16_t mode, TKError_t* err, const GenParams_t* rec);
int tk_getgenparms_ex(uint16_t mode, TKError_t* err, GenParamsEx_t* rec);
int tk_setgenparms_ex(uint16_t mode, TKError_t* err, const GenParamsEx_t* rec);
int tk_getdiskdefaults(uint16_t mode, TKError_t* err, SCSIParams_t* rec);
int tk_setdiskdefaults(uint16_t mode, TKError_t* err, const SCSIParams_t* rec);
// Starts the generator: the current parameters become the defaults.
int tk_initgen(uint16_t mode, TKError_t* err, int reserved);
int tk_exitgen(uint16_t mode, TKError_t* err);

// The flags of the calls that write a host file their caller names
// (tk_startlogging, tk_readfile, tk_readtrack, tk_createbootimage_ex; the
// images, CUE sheet and CD-Text packs of tk_physvol and tk_phystrk, whose
// first number `a` carries them). Every host file the
// engine writes where its caller says is written under a temporary name and
// renamed into place when complete, never through a link. Without
// TK_WRITE_REPLACE a name that is taken fails with TK_ERR_FILE_EXISTS and
// nothing is written; with it a regular file there (the caller's user agreed
// to lose it) is replaced whole. A link, folder or device at the name fails
// with TK_ERR_NOT_PLAIN_FILE whatever the flags. The calls without flags
// (batch words too) never replace a file.
inline constexpr uint32_t TK_WRITE_REPLACE = 0x1;

// Engine log file: every line the engine writes through WriteLine goes to
// it, a new file that takes its name when logging starts (`flags` as
// above). A relative name is taken in the working folder, ".log" is added
// when missing, an empty name means "engine.log". Starting while on fails
// with TK_ERR_LOG_ACTIVE, stopping while off with TK_ERR_LOG_INACTIVE.
int tk_getloginfo(uint16_t mode, TKError_t* err, int* active);
int tk_startlogging(uint16_t mode, TKError_t* err, const char* file, int flags);
int tk_stoplogging(uint16_t mode, TKError_t* err);

// Device scans: chains owned by the engine (see the conventions), in the
// world's order; *out is null when the world has no such device.
int tk_scancdr(uint16_t mode, TKError_t* err, TKDevicePre_t** out);
int tk_scandisk(uint16_t mode, TKError_t* err, TKDevicePre_t** out);
int tk_scanjuke(uint16_t mode, TKError_t* err, TKDevicePre_t** out);
int tk_scantape(uint16_t mode, TKError_t* err, TKDevicePre_t** out);
// The mount folder of the recorder, reader or removable drive whose drive
// text is `drive` (without regard to case or the colon), into `folder` of
// `size` bytes: a simulated device's folder under the state folder's
// "mounts" (made when missing), a real drive's mount point, or the empty
// text when it is not mounted. An unknown drive text: TK_ERR_NO_RECORDER.
// A simulated device's folder is brought in step with its disc by the call
// (the files of its last data session, nothing without a disc) unless a job
// works on the disc; what cannot be taken off the disc is told as a line.
int tk_getmountfolder(uint16_t mode, TKError_t* err, const char* drive, char* folder,
                      uint32_t size);

// Volumes of the working folder: a chain owned by the engine, in file-name
// order; *out is null when there is none. tk_delvol_byname deletes the
// volume file name + ".VOL" (extension in any case) of the working folder,
// and of its image folder NAME.images what the conversions recorded
// writing there for this volume, the folder once nothing else is left. On
// success it fills the record too: class and code 0, and a text naming the
// image folder when that stays and why (it holds files the engine did not
// write there for the volume, was made for another volume, or is no folder
// the engine made), empty otherwise; the text also goes to the log.
int tk_vdir(uint16_t mode, TKError_t* err, _TKVDirVolumeInfo_t** out);
int tk_delvol_byname(uint16_t mode, TKError_t* err, const char* name, int reserved);

// Parameter records with their sub-records, allocated zeroed-and-wired by the
// engine and freed only by the matching free call (a pointer the engine did
// not hand out is ignored). Callable from any thread, before the start too.
int tk_allocate_recparams_ex(RecParamsEx_t** out);
void tk_free_recparams_ex(RecParamsEx_t* rec);
int tk_allocate_tapeparams(TKTapeParams_t** out);
void tk_free_tapeparams(TKTapeParams_t* rec);

// Picture and multimedia conversions; relative paths are taken in the
// working folder; a target is written whole under a temporary name and
// never replaces a file (TK_ERR_FILE_EXISTS, TK_ERR_NOT_PLAIN_FILE). tk_ConvertMpegtoBmp writes
// the first picture of the video file `src` to `dst` as a 24-bit BMP; a file
// without 8-bit YUV video that decodes fails with TK_ERR_VIDEO_STREAM and a
// text naming it.
//
// The picture conversions read a BMP (tk_ConvertBmp...) or JPEG
// (tk_ConvertJpeg...) picture and write an MPEG still for the disc type
// `discType` (0 Video CD: MPEG-1 video in an MPEG-1 system stream; 1 SVCD:
// MPEG-2 video in an MPEG-2 program stream) in the television standard
// `standard` (0 PAL at 25 pictures a second, 1 NTSC at 29.97), coded for
// display at 4:3:
// - tk_ConvertBmptoMpeg and tk_ConvertJpegtoMpeg make a stream for an MPEG
//   track: pictures of the disc's motion-video size (Video CD 352 by 288 or
//   240, SVCD 480 by 576 or 480), the still repeated for `seconds` seconds
//   (0: one picture), so tk_getmmfileinfo accepts it for the same disc type
//   and standard; `keepProportions` nonzero keeps the picture's proportions
//   with black bars, 0 stretches it over the whole picture.
// - tk_ConvertJpegToVCDPic and tk_ConvertBmpToVCDPic make one picture for a
//   segment play item (a file of the SEGMENT folder of a Video CD's data
//   track): of the motion-video size, or of the high-resolution still's 704
//   by 576 or 480 when `highResolution` is nonzero; proportions kept.
// A disc type or standard outside these fails with TK_ERR_INVALID_ARGUMENT,
// a file that is no picture of the kind named with TK_ERR_VIDEO_STREAM, a
// target that cannot be written with TK_ERR_FILE_IO; the call's progress
// goes to the status callbacks and a stop there ends it with
// TK_ERR_INTERRUPTED.
int tk_ConvertMpegtoBmp(uint16_t mode, TKError_t* err, const char* src, const char* dst);
int tk_ConvertBmptoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                        uint32_t discType, int standard, uint32_t seconds, int keepProportions);
int tk_ConvertJpegtoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                         uint32_t discType, int standard, uint32_t seconds, int keepProportions);
int tk_ConvertJpegToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                           int discType, int standard, int highResolution);
int tk_ConvertBmpToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                          int discType, int standard, int highResolution);
// Measures the multimedia file (a relative name in the working folder) with
// FFmpeg into `info` (Kind 1 an MPEG-1 system stream, 2 an MPEG-2 program
// stream; picture size, length in ms, bits a second) and checks it against
// the disc type (0 Video CD, 1 SVCD) in the standard (0 PAL, 1 NTSC): a
// stream the disc does not take fails with TK_ERR_VIDEO_STREAM and a text
// naming the file and what is wrong, the measures filled as far as read.
int tk_getmmfileinfo(uint16_t mode, TKError_t* err, const char* file, TKVideoDiscType discType,
                     TKVideoStandard standard, TKMMFileInfo* info);
// A boot image into `outputFile`: the disk in the removable drive whose
// drive text is `driveText`, or the image file of that path. `flags` as
// for the host files a caller names (TK_WRITE_REPLACE); tk_createbootimage
// is tk_createbootimage_ex with none.
int tk_createbootimage(uint16_t mode, TKError_t* err, const char* driveText,
                       const char* outputFile);
int tk_createbootimage_ex(uint16_t mode, TKError_t* err, const char* driveText,
                          const char* outputFile, uint32_t flags);
// Checks the DDP image set in `file` (its folder, or a layer folder of it)
// against the checksum file it carries, CHECKSUM.SFV: every file listed must
// have its CRC-32 and every file of the set must be listed
// (TK_ERR_CHECKSUM otherwise). `kind` is 1, `extra` "". Waits.
int tk_verifyfilecrc(uint16_t mode, TKError_t* err, int kind, const char* file, const char* extra);
// The audio file `mp3File` as a CD-audio WAV file `waveFile`, which never
// replaces a file (TK_ERR_FILE_EXISTS, TK_ERR_NOT_PLAIN_FILE).
int tk_mp3towave(uint16_t mode, TKError_t* err, const char* mp3File, const char* waveFile);

// ---------------------------------------------------------------------------
// Recorders

// Opens the recorder named by the recorder defaults (bus and target); 0 on failure.
TKHandle tk_initcdr(uint16_t mode, TKError_t* err, int reserved);
int tk_exitcdr(uint16_t mode, TKError_t* err, TKHandle device);
// The recorder the command word INITCDR opens when a command line or batch
// names none: the recorder or reader at `device`'s bus and target, as the
// host's user selected it; null: none (INITCDR without an argument then
// fails). Until a host calls this, INITCDR takes the recorder defaults'
// address. A device that is no recorder or reader fails with
// TK_ERR_NO_RECORDER and changes nothing. Call from any thread.
int tk_setcommandrecorder(uint16_t mode, TKError_t* err, const tagKelnDeviceInfo_t* device);
// Note the handle comes last.
int tk_recorderinfo_ex(uint16_t mode, TKError_t* err, int reserved, RecorderInfoEx_t* info,
                       TKHandle device);
// Recorder defaults: the record's Interface block is required, its
// MediumChanger block is read and written when present. BusID and TargetID
// name the recorder the next tk_initcdr opens.
int tk_getcdrdefaults_ex(uint16_t mode, TKError_t* err, RecParamsEx_t* rec);
int tk_setcdrdefaults_ex(uint16_t mode, TKError_t* err, const RecParamsEx_t* rec);
int tk_getcdrparms_ex(uint16_t mode, TKError_t* err, RecParamsEx_t* rec, TKHandle device);
int tk_setcdrparms_ex(uint16_t mode, TKError_t* err, const RecParamsEx_t* rec, TKHandle device);
int tk_eject(uint16_t mode, TKError_t* err, TKHandle device);
int tk_retract(uint16_t mode, TKError_t* err, TKHandle device);
// The disc a write waiting on `device` needs, told before the user is asked
// for one: its medium (a PrjMediaType_t: 1 CD, 2 DVD, 3 HD DVD, 4 Blu-ray)
// and the sectors it writes (0: any number). The next tk_retract that loads
// a disc from a simulated drive's stack takes the first of that medium that
// is blank with room, else the first rewritable one with room, else the
// first appendable one with room after its last session; only when the
// stack holds none the front one, as without a wish. The wish holds for
// that one load; medium 0 withdraws it. A real drive has no stack: the wish
// changes nothing there. Unknown media fail with TK_ERR_INVALID_ARGUMENT.
// Call from any thread.
int tk_setwanteddisc(uint16_t mode, TKError_t* err, uint32_t medium, uint32_t sectors,
                     TKHandle device);
// Disc information of the loaded disc; flags 2 ask for ISRC codes, 16 for
// CD-Text. No disc: code 2020.
int tk_discinfo_ex(uint16_t mode, TKError_t* err, TKDiscInfoEx_t* info, uint32_t flags,
                   TKHandle device);
// The whole CD-Text of the loaded disc's lead-in (every text of the disc and
// of each track, genre code, character code, language), the block zeroed
// first; `Enabled` is 1 when the disc has CD-Text. A real CD's packs are
// read from its lead-in and taken only when every CRC is right. No disc:
// code 2020.
int tk_getdisccdtext(uint16_t mode, TKError_t* err, TKCDTextDiscInfo_t* rec, TKHandle device);
// Device jobs. Each claims its device(s) before it returns, so a status poll
// from then on sees them busy; a second job on a busy device fails with
// TK_ERR_DEVICE_BUSY. With nw the call returns once the job is on its way and
// its outcome comes with tk_getcdrstatus_ex; without it the call returns the
// job's result. Everything that can be checked before the first byte is
// checked before the call returns, with or without nw. Relative file names
// are taken in the working folder; files are written under a temporary name
// and renamed when complete.
//
// One track into a file: kind 3 writes a WAV file (audio tracks), 0 the
// track's sectors as the disc holds them (2048, 2336 or 2352 bytes each).
// `flags` as for the host files a caller names (TK_WRITE_REPLACE).
int tk_readtrack(uint16_t mode, TKError_t* err, const char* file, uint16_t track, int flags,
                 int kind, int reserved2, TKHandle device, int nw, int reserved3);
// One sector of the disc: rec->Sector in, its bytes and size out. Waits.
int tk_readsector(uint16_t mode, TKError_t* err, TKSectorReadInfo_t* rec, TKHandle device);
// The whole disc into a track-list file (a CUE sheet with one file per track
// in `folder`, or beside the sheet when `folder` is null or empty; a relative
// `file` is then taken in `folder`), or into one image of a data disc when
// `file` ends in ".iso" or ".img". With `out` the engine also keeps a
// description of the track list and hands it out in *out (valid for the
// life of the process); such a call always waits. `method` is 1 to 5.
int tk_readcd(uint16_t mode, TKError_t* err, const char* file, const char* folder,
              TKWriteMethod method, int reserved, TKCDDescr_t** out, TKHandle device, int nw);
// The disc in `device` read, then written to the discs the user loads into
// the same recorder (MessageDialog asks for each): `a` nonzero test-writes
// each copy first, `b` copies (at least one). Waits.
int tk_copycd(uint16_t mode, TKError_t* err, int a, int b, TKHandle device);
// The disc in recorder `source` to the disc in `device`: every session at
// its own sectors, closed when the source is; `a` nonzero test-writes first.
// Both devices are busy while it runs; a stop on either stops it.
int tk_copycddirect(uint16_t mode, TKError_t* err, int a, TKHandle source, TKHandle device, int nw);
// A volume of the working folder to the disc: flags bit 0 is a test write
// (16 write, 17 test write). estimate = 1 only measures the volume against
// the disc and waits.
int tk_writecd_vol(uint16_t mode, TKError_t* err, int estimate, const char* name, uint32_t flags,
                   TKHandle device, int nw, int reserved);
// The open volume `volume` to the disc. Waits.
int tk_writecd_handle(uint16_t mode, TKError_t* err, int reserved, TKHandle volume, uint32_t flags,
                      TKHandle device);
// An external image: kind 12 a track-list file, 13 a Bin/Cue image (CUE
// sheets; a FILE outside the sheet's folder is read only when it is a plain
// file of the user's own), else the track type of a plain image file.
int tk_writecd_ext(uint16_t mode, TKError_t* err, int reserved1, const char* file, uint16_t kind,
                   uint32_t flags, int nw, TKHandle device, int reserved2);
// The track list of a description that tk_readcd handed out.
int tk_writecd_descr(uint16_t mode, TKError_t* err, int reserved1, TKCDDescr_t* descr,
                     uint32_t flags, TKHandle device, int nw, int reserved2);
// A DDP image set to the disc: the set in `folder` (with SIDEALAYER0 and
// SIDEALAYER1 inside, or layer 0's folder with `file` naming layer 1's),
// read and checked before the job starts (TK_ERR_DDP_SET); its tracks,
// pauses, ISRCs, catalogue number and CD-Text titles as the set has them.
int tk_writecd_ddp(uint16_t mode, TKError_t* err, int reserved1, const char* folder,
                   const char* file, uint32_t flags, TKHandle device, int nw, int reserved2);
// Closes an appendable disc: no session follows. Waits.
int tk_fixation(uint16_t mode, TKError_t* err, TKHandle device, int reserved1, int reserved2);
// Erases a rewritable disc: kind 0 all of it, 1 quickly, 2 its last session,
// 3 its last track, as the recorder's EraseFlags allow (bits 0x1, 0x2, 0x4,
// 0x8).
int tk_erasecd(uint16_t mode, TKError_t* err, int kind, int b, int nw, TKHandle device);
// Formats a rewritable disc; it is blank afterwards.
int tk_format(uint16_t mode, TKError_t* err, int reserved, int nw, TKHandle device);
// Status of the device's job, read at once from any thread; after the job
// its outcome (error code 0 after success) stays until the next job starts.
// No mode.
int tk_getcdrstatus(TKError_t* err, TKHandle device, TKDeviceStatus* rec);
int tk_getcdrstatus_ex(TKError_t* err, TKHandle device, TKDeviceStatusEx_t* rec);
// value 1 asks the device's running job to stop; it is seen within one block
// and the job ends with TK_ERR_INTERRUPTED. No job: TK_ERR_NO_JOB. No mode.
int tk_setcdrstatus(TKError_t* err, TKHandle device, int value);
// Reads the DDP image set in `folder` (and `file`, as tk_writecd_ddp takes
// them), every field checked; *flags = its description flags: 0 for a CD,
// 0x1000 for a DVD with 0x10000 for two layers, 0x20000 for a parallel
// track path, 0x80000 for CSS. A damaged set fails with TK_ERR_DDP_SET and
// a text naming the file and the field.
int tk_getddpinfo(uint16_t mode, TKError_t* err, uint32_t* flags, const char* folder,
                  const char* file);

// ---------------------------------------------------------------------------
// Jukeboxes: addressed through the device handle of their writer.

int tk_jukeinfo(uint16_t mode, TKError_t* err, JukeInfo_t* info, TKHandle device);
int tk_movemedium(uint16_t mode, TKError_t* err, uint16_t from, uint16_t to, TKHandle device);
int tk_jukemediascan(uint16_t mode, TKError_t* err, TKHandle device);

// ---------------------------------------------------------------------------
// Tape unit: one open at a time, so the calls take no handle.

int tk_gettapedefaults(uint16_t mode, TKError_t* err, TKTapeParams_t* rec);
int tk_settapedefaults(uint16_t mode, TKError_t* err, const TKTapeParams_t* rec);
int tk_inittape(uint16_t mode, TKError_t* err, int reserved);
int tk_exittape(uint16_t mode, TKError_t* err);
int tk_tapeunitinfo(uint16_t mode, TKError_t* err, TapeUnitInfo_t* info);
int tk_gettapeparms(uint16_t mode, TKError_t* err, TKTapeParams_t* rec);
int tk_settapeparms(uint16_t mode, TKError_t* err, const TKTapeParams_t* rec);
int tk_writetape_handle(uint16_t mode, TKError_t* err, TKHandle volume);
int tk_writetape_vol(uint16_t mode, TKError_t* err, const char* name);
int tk_writetape_ext(uint16_t mode, TKError_t* err, const char* file, uint16_t kind);
int tk_writetape_descr(uint16_t mode, TKError_t* err, TKCDDescr_t* descr);
// Tape jobs run on the open unit (TK_ERR_TAPE_CLOSED without one; the null
// device holds no tape) and wait. A write starts the unit's tapes anew with
// the source as a DDP set (or its images alone) in the unit's parameters; a
// full tape fails with TK_ERR_TAPE_FULL and keeps its complete files.
//
// The disc of the recorder `source` (its device handle) to the open tape:
// fromDrive 0 reads it through a folder made under `name` (the temporary
// root), 1 directly.
int tk_cdtotape(uint16_t mode, TKError_t* err, int fromDrive, const char* name, int rwSubcode,
                TKHandle source);
// Restores the tapes' files into `folder`, an existing folder; names that
// would leave it fail with TK_ERR_TAPE_NAME, a name that is taken in it with
// TK_ERR_FILE_EXISTS (a link or a file where a layer folder goes with
// TK_ERR_NOT_PLAIN_FILE), all before anything is written. Each file is
// written under a temporary name and renamed into place without replacing
// a name taken meanwhile; a failure keeps the files restored before it.
int tk_readtape(uint16_t mode, TKError_t* err, const char* folder);
// The files of the open unit's tapes, every label checked as a restore
// checks them: at most `capacity` of them into `files` (may be null when
// `capacity` is 0; Replace and Restored 0) and their number into `*count`,
// which may exceed `capacity`. Fails without `count` or with a negative
// capacity (TK_ERR_INVALID_ARGUMENT), and as tk_readtape fails on the tapes.
int tk_tapefiles(uint16_t mode, TKError_t* err, TKTapeFile_t* files, int capacity, int* count);
// tk_readtape with the caller's word and report: `files` are the `count`
// records tk_tapefiles gave. A file whose name is taken in the folder is
// replaced when its record's Replace is set (only while it is a regular
// file); otherwise the restore fails before anything is written. Every
// file of the tapes must have its record (TK_ERR_TAPE_FORMAT otherwise:
// the tapes changed). Each record's Restored tells whether that file was
// written, also when the restore fails part-way.
int tk_restoretape(uint16_t mode, TKError_t* err, const char* folder, TKTapeFile_t* files,
                   int count);
// DDP image sets: the folder `setName` made inside `destination`, whole or
// not at all (TK_ERR_SET_EXISTS when that name is taken), with its checksum
// file; the mastering parameters of the open tape unit, else the defaults.
// No open unit is needed. Wait.
int tk_writeddpdir_handle(uint16_t mode, TKError_t* err, TKHandle volume, const char* destination,
                          const char* setName, uint32_t reserved);
int tk_writeddpdir_vol(uint16_t mode, TKError_t* err, const char* name, const char* destination,
                       const char* setName, uint32_t reserved);
int tk_writeddpdir_ext(uint16_t mode, TKError_t* err, const char* file, uint16_t kind,
                       const char* destination, const char* setName, uint32_t reserved);
int tk_writeddpdir_descr(uint16_t mode, TKError_t* err, TKCDDescr_t* descr, const char* destination,
                         const char* setName, uint32_t reserved);
// The disc of the recorder `source` (its device handle) as a set.
int tk_cdtoddpdir(uint16_t mode, TKError_t* err, const char* destination, const char* setName,
                  int reserved, int rwSubcode, TKHandle source);

// ---------------------------------------------------------------------------
// Volumes. A volume handle is 0 on failure.

TKHandle tk_newvol(uint16_t mode, TKError_t* err, const char* name, uint32_t size,
                   uint32_t options);
TKHandle tk_openvol(uint16_t mode, TKError_t* err, const char* name, TKHandle device);
// A volume for a new session on the disc in `device` (blank or appendable),
// made in the working folder and opened: `a` the session and `b` the track
// of the disc it continues (a 0: the disc's last data track), whose files the
// session takes over when it is written; `type` its track's type; `name`
// the volume's (empty: "SESSIONnn"). The session starts at the disc's next
// writable sector, which the volume remembers.
TKHandle tk_session(uint16_t mode, TKError_t* err, int reserved1, int reserved2, uint16_t a,
                    int reserved3, uint16_t b, TKTrackType type, const char* name, TKHandle device);
int tk_closevol(uint16_t mode, TKError_t* err, TKHandle volume);
// The handles of the volumes the engine holds open (made, opened or adopted
// and not yet closed), in no set order: at most `capacity` of them into
// `handles` (may be null when `capacity` is 0), and their number into
// `*count`, which may exceed `capacity`. Fails only without `count` or with a
// negative capacity (TK_ERR_INVALID_ARGUMENT).
int tk_openvolumes(uint16_t mode, TKError_t* err, TKHandle* handles, int capacity, int* count);
int tk_verifyvol(uint16_t mode, TKError_t* err, TKHandle volume);
// The entries of the volume `name` of the working folder (the open volume
// when the engine holds it open, else its file) whose names a file system of
// their track shows shortened: Joliet holds 64 characters, Rock Ridge and UDF
// keep the whole name. Those of track `track` (from 1) alone, or of every
// track for 0. Writes one line for each, "<path on the disc> (Joliet:
// <name>)", as many whole lines as fit `buffer` of `size` bytes (terminated),
// and their number into `*count`. Fails without a buffer or a count, or with
// a negative track (TK_ERR_INVALID_ARGUMENT), without such a volume
// (TK_ERR_VOLUME_NOT_FOUND) and when its file cannot be read
// (TK_ERR_VOLUME_FILE). Any thread.
int tk_shortenednames(uint16_t mode, TKError_t* err, const char* name, int track, char* buffer,
                      int size, uint32_t* count);
// Writes the volume's physical images and their CUE sheet into `file` (empty:
// the folder NAME.images beside the volume file); `a` holds the flags of
// the host files a caller names (TK_WRITE_REPLACE), the other numbers are
// not used.
int tk_physvol(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, int a, int b,
               int c, int d, int e);
int tk_endipw(uint16_t mode, TKError_t* err, TKHandle volume, int reserved);
// Deletes the open volume's files as tk_delvol_byname does, filling the
// record on success as that does.
int tk_delvol(uint16_t mode, TKError_t* err, TKHandle volume, int reserved);
int tk_getvolparms_ex(uint16_t mode, TKError_t* err, TKHandle volume, CurVolumeParamsEx_t* rec);
int tk_setvolparms_ex(uint16_t mode, TKError_t* err, TKHandle volume,
                      const CurVolumeParamsEx_t* rec);
int tk_getvolinfo(uint16_t mode, TKError_t* err, TKHandle volume, CurVolumeInfo_t* info);
int tk_tdir(uint16_t mode, TKError_t* err, TKHandle volume, TKTDirInfo_t* rec);
int tk_addcdtext(uint16_t mode, TKError_t* err, TKHandle volume, const TKCDTextDiscInfo_t* rec);
int tk_getcdtext(uint16_t mode, TKError_t* err, TKHandle volume, TKCDTextDiscInfo_t* rec);

// DVD-Video and Video CD content.
int tk_createvideotrack(uint16_t mode, TKError_t* err, TKHandle volume, int a, char* b, uint32_t c,
                        char* d, char* e, int f);
int tk_closevideotrack(uint16_t mode, TKError_t* err, TKHandle volume);
int tk_addchapter(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                  int reserved, uint32_t c, uint32_t d);
int tk_addchapterex(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                    int reserved, TKDVDChapterInfo* info);
int tk_adddvdstill(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, uint32_t a,
                   uint32_t b, uint32_t c);
int tk_adddvdfile(uint16_t mode, TKError_t* err, TKHandle volume, const char* file);
int tk_closevideosession(uint16_t mode, TKError_t* err, TKHandle volume);
int tk_denyregion(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t regions);
int tk_AddStreamingDevice(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t* out);
int tk_StartVCDCreation(uint16_t mode, TKError_t* err, TKHandle volume, const char* a,
                        const char* b, uint16_t c, uint16_t d, int e, int f, int g, int h,
                        const char* i);
int tk_AddVCDItem(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t kind, char* file,
                  int reserved);
int tk_SetVCDItemProp(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                      uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g, uint8_t h,
                      uint8_t i);
int tk_StopVCDCreation(uint16_t mode, TKError_t* err, TKHandle volume);
int tk_ResetVCDEntries(uint16_t mode, TKError_t* err, TKHandle volume);

// ---------------------------------------------------------------------------
// Tracks of a volume, and the file system of the selected data track.

int tk_newtrk(uint16_t mode, TKError_t* err, TKHandle volume, int writeKind, uint32_t flags,
              TKTrackType type, uint16_t count, TKHandle device);
// A track from an external image file; `range` points to two u32 values.
int tk_newtrkext(uint16_t mode, TKError_t* err, TKHandle volume, const char* name, TKTrackType type,
                 int a, uint16_t b, uint16_t unit, int c, uint16_t d, const uint32_t* range,
                 int pregap, int e, uint64_t length, uint64_t offset, const char* extra);
int tk_seltrk(uint16_t mode, TKError_t* err, TKHandle volume, uint16_t track, int reserved);
int tk_verifytrk(uint16_t mode, TKError_t* err, TKHandle volume);
// Writes the selected track's physical image to `file` (empty: its name in
// the folder NAME.images); `a` holds the flags of the host files a caller
// names (TK_WRITE_REPLACE), the other numbers are not used.
int tk_phystrk(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, int a, uint16_t b,
               uint16_t c, uint16_t d, int e, int f);
int tk_gettrackparms(uint16_t mode, TKError_t* err, TKHandle volume, TrackParams_t* rec);
int tk_settrackparms(uint16_t mode, TKError_t* err, TKHandle volume, const TrackParams_t* rec);
int tk_importvideots(uint16_t mode, TKError_t* err, TKHandle volume, const char* folder);
int tk_importaudiots(uint16_t mode, TKError_t* err, TKHandle volume, const char* folder);
// Checks a host folder as tk_importvideots (`video` nonzero) or
// tk_importaudiots would take it into the selected track, changing nothing:
// it, or its VIDEO_TS (AUDIO_TS) folder, holds DVD files, and all of them can
// be read. Whether the track's own folder is empty is not asked, so a caller
// learns before it empties the track whether the import can run.
int tk_checkimportts(uint16_t mode, TKError_t* err, TKHandle volume, const char* folder, int video);
int tk_deltrk(uint16_t mode, TKError_t* err, TKHandle volume, uint16_t track, int flag);
int tk_gettrackinfo(uint16_t mode, TKError_t* err, TKHandle volume, CurTrackInfo_t* info);
// Paths inside a track use "\" as the separator.
int tk_cd(uint16_t mode, TKError_t* err, TKHandle volume, const char* path);
int tk_getfirstfile(uint16_t mode, TKError_t* err, TKHandle volume, FileInfo_t* info);
int tk_getnextfile(uint16_t mode, TKError_t* err, TKHandle volume, FileInfo_t* info);
int tk_copytree(uint16_t mode, TKError_t* err, TKHandle volume, const char* source,
                const char* target);
int tk_copy(uint16_t mode, TKError_t* err, TKHandle volume, const char* file);
int tk_newdir(uint16_t mode, TKError_t* err, TKHandle volume, const char* name);
int tk_rename(uint16_t mode, TKError_t* err, TKHandle volume, const char* oldName,
              const char* newName);
int tk_delete(uint16_t mode, TKError_t* err, TKHandle volume, const char* path);
int tk_deltree(uint16_t mode, TKError_t* err, TKHandle volume, const char* path);
// Copies the file `path` of the current track to `hostFile` (`flags` as for
// the host files a caller names: TK_WRITE_REPLACE); `size` (may be null)
// gets its length, at most UINT32_MAX.
int tk_readfile(uint16_t mode, TKError_t* err, TKHandle volume, const char* path,
                const char* hostFile, int flags, uint32_t* size);
// The same into the file `name` (one part of a path) of the host folder the
// caller holds open as `hostFolder`: the file is made through that
// descriptor, so a link put in the folder's place since the caller checked
// it cannot move the write elsewhere.
int tk_readfileat(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, int hostFolder,
                  const char* name, int flags, uint32_t* size);
// `modeText` is the octal mode ("755").
int tk_chmod(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, const char* modeText,
             int flag);
int tk_chown(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, int uid, int flag);
int tk_chgrp(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, int gid, int flag);
int tk_importbootimage(uint16_t mode, TKError_t* err, TKHandle volume, const char* file,
                       TKBootCDMediaType_t mediaType);
// No mode.
int tk_setactivefilesystems(TKError_t* err, TKHandle volume, int a, int b, int c);

}  // extern "C"
