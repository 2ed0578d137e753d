/*
 * Gives each text of the project document an int resource number, grouped by meaning rather than
 * by value, so the numbers run out of order (1253 sits among the 670s, and 3019 and 3130 sit among
 * the 800s and 1080s). IDS_CREATE_BUTTON and IDS_FILTER_ALL are brought in from the app namespace
 * by using-declarations, so project code names them without a prefix while they keep the app's
 * numbers. No two constants in this file share a number, and a new one needs a number not already
 * used here.
 */
#pragma once
// UI text numbers the project document shows: its busy windows, questions,
// messages and file dialogs. Texts that the frame and the project's dialogs
// show too are named here once.

#include <app/common/commonids.h>

namespace project {

using app::IDS_CREATE_BUTTON;
inline constexpr int IDS_CREATE_IN = 146;
inline constexpr int IDS_CONVERTING_TO_WAV = 233;
inline constexpr int IDS_LOADING_FILES = 235;
inline constexpr int IDS_LOADING_FILES_BUSY = 236;
inline constexpr int IDS_CREATE_NEW_TRACK = 269;
using app::IDS_FILTER_ALL;
// File dialog filter texts run from 641 to 649, and this file uses none of 642, 647 or 648.
inline constexpr int IDS_FILTER_BATCH = 641;
inline constexpr int IDS_FILTER_CUE = 643;
inline constexpr int IDS_FILTER_EXTERNAL_IMAGE = 644;
inline constexpr int IDS_FILTER_PROJECT = 645;
inline constexpr int IDS_FILTER_LOG = 646;
inline constexpr int IDS_FILTER_TRACK_LIST = 649;
inline constexpr int IDS_SAVE_PROJECT = 652;
inline constexpr int IDS_SAVING_PROJECT = 653;
inline constexpr int IDS_AUDIO_TS_NOT_EMPTY = 654;
inline constexpr int IDS_CLEARING_CONTENTS = 655;
inline constexpr int IDS_BUILDING_PHYSICAL = 656;
inline constexpr int IDS_CONVERTING_TRACK = 657;
inline constexpr int IDS_CONVERT_PROJECT = 658;
inline constexpr int IDS_CONVERT_TRACK = 659;
inline constexpr int IDS_CREATE_VOLUME = 660;
inline constexpr int IDS_CANNOT_CREATE_FOLDER = 661;
inline constexpr int IDS_CREATING_VOLUME = 662;
inline constexpr int IDS_CANNOT_RESTORE_FILE = 664;
inline constexpr int IDS_PREPARING_PACKETS = 665;
inline constexpr int IDS_IMPORT_AUDIO_TS = 666;
inline constexpr int IDS_IMPORT_VIDEO_TS = 667;
inline constexpr int IDS_IMPORTING_AUDIO_TS = 668;
inline constexpr int IDS_IMPORTING_VIDEO_TS = 669;
inline constexpr int IDS_ISRC_REFUSED = 670;
inline constexpr int IDS_PAUSE_REFUSED = 671;
inline constexpr int IDS_ISRC_NOT_AUDIO = 672;
inline constexpr int IDS_ISRC_WARNING = 673;
inline constexpr int IDS_PAUSE_NOT_AUDIO = 674;
inline constexpr int IDS_OPENING_VOLUME = 675;
inline constexpr int IDS_EDIT_PAUSE = 676;
inline constexpr int IDS_RESTORE_TREE = 677;
inline constexpr int IDS_RESTORE_FILE = 678;
// Its number is 1253, yet it sits with the restore texts at 677 and 678 because it is placed by
// meaning, not by value.
inline constexpr int IDS_RESTORE_TREE_PROMPT = 1253;
inline constexpr int IDS_SELECT_AUDIO_FILE = 679;
inline constexpr int IDS_SELECTING_AUDIO_TS = 680;
inline constexpr int IDS_SELECTING_VIDEO_TS = 681;
inline constexpr int IDS_VERIFYING_TRACK = 685;
inline constexpr int IDS_VERIFYING_VOLUME = 686;
inline constexpr int IDS_VERIFY_TRACK = 687;
inline constexpr int IDS_VERIFY_VOLUME = 688;
inline constexpr int IDS_VIDEO_TS_NOT_EMPTY = 689;
// The questions asked before a track or volume change occupy 690 to 695, and more of them sit at
// 1054 to 1058 and 1277 to 1279.
inline constexpr int IDS_ASK_DELETE_DATA_TRACK = 690;
inline constexpr int IDS_ASK_DELETE_AUDIO_TRACK = 691;
inline constexpr int IDS_ASK_CREATE_DATA_TRACK = 692;
inline constexpr int IDS_VOLUME_TYPE_CHANGE = 693;
inline constexpr int IDS_ASK_IMPORT_AUDIO_TS = 694;
inline constexpr int IDS_ASK_IMPORT_VIDEO_TS = 695;
inline constexpr int IDS_AUDIO_FILES = 767;
inline constexpr int IDS_DIRECTORY = 770;
inline constexpr int IDS_CHOOSE_AUDIO_TS = 776;
inline constexpr int IDS_AUDIO_TS_SELECTION = 777;
inline constexpr int IDS_CHOOSE_VIDEO_TS = 778;
inline constexpr int IDS_VIDEO_TS_SELECTION = 779;
inline constexpr int IDS_IMPORT_VIDEO_TS_FILES = 790;
inline constexpr int IDS_OPEN = 808;
inline constexpr int IDS_NOT_A_VOLUME = 3019;
inline constexpr int IDS_READ_CONTENTS = 812;
inline constexpr int IDS_READING_CONTENTS = 813;
inline constexpr int IDS_MENU_FILE_ADD_TO_FPW_DISC = 910;
inline constexpr int IDS_ASK_CLOSE_PROJECT = 1054;
inline constexpr int IDS_ASK_DESELECT_FILE = 1056;
inline constexpr int IDS_ASK_CLOSE_SELECTED = 1057;
inline constexpr int IDS_ASK_IMPORT_VIDEO_TOO = 1058;
// These come in groups of three named TITLE, FROM and BUTTON, one group each for deleting a
// project and for opening a batch, a CUE sheet, an image or a project; IDS_CUE_SHEET_NOT_IMAGE
// splits the image group.
inline constexpr int IDS_DELETE_PROJECT_TITLE = 1073;
inline constexpr int IDS_DELETE_PROJECT_FROM = 1074;
inline constexpr int IDS_DELETE_PROJECT_BUTTON = 1075;
inline constexpr int IDS_OPEN_BATCH_TITLE = 1076;
inline constexpr int IDS_OPEN_BATCH_FROM = 1077;
inline constexpr int IDS_OPEN_BATCH_BUTTON = 1078;
inline constexpr int IDS_OPEN_CUE_TITLE = 1079;
inline constexpr int IDS_OPEN_CUE_FROM = 1080;
inline constexpr int IDS_OPEN_CUE_BUTTON = 1081;
inline constexpr int IDS_OPEN_IMAGE_TITLE = 1082;
// A CUE sheet chosen where a disc image is asked for.
inline constexpr int IDS_CUE_SHEET_NOT_IMAGE = 3130;
inline constexpr int IDS_OPEN_IMAGE_FROM = 1083;
inline constexpr int IDS_OPEN_IMAGE_BUTTON = 1084;
inline constexpr int IDS_OPEN_PROJECT_TITLE = 1088;
inline constexpr int IDS_OPEN_PROJECT_FROM = 1089;
inline constexpr int IDS_OPEN_PROJECT_BUTTON = 1090;
inline constexpr int IDS_EMPTY_AUDIO_TRACK = 1270;
inline constexpr int IDS_TRACK2_EMPTY_AUDIO = 1271;
inline constexpr int IDS_ASK_AUDIO_TRACK_DATA = 1277;
inline constexpr int IDS_ASK_AUDIO_TRACK_XA = 1278;
inline constexpr int IDS_ASK_AUDIO_TRACK_CDI = 1279;

inline constexpr int IDS_CDTEXT_NOT_KEPT = 3301;
// The log lines of Verify Track and Convert Track to Physical: the track's
// number, and the engine's reason of a failure.
inline constexpr int IDS_TRACK_VERIFIED_LINE = 3983;
inline constexpr int IDS_TRACK_NOT_VERIFIED_LINE = 3984;
inline constexpr int IDS_TRACK_CONVERTED_LINE = 3985;
inline constexpr int IDS_TRACK_NOT_CONVERTED_LINE = 3986;
// Track operations that did not get done, with the track's number.
inline constexpr int IDS_TRACK_NOT_DELETED = 3987;
inline constexpr int IDS_TRACK_NOT_CLEARED = 3988;
inline constexpr int IDS_TRACK_NOT_MOVED = 3989;
// ConfirmShortenedNames fills IDS_NAMES_SHORTENED with the list of names. IDS_NAMES_SHORTENED_MORE
// carries a "%s" that ShortenedNamesList replaces with the count of names left off that list.
inline constexpr int IDS_NAMES_SHORTENED = 3931;
inline constexpr int IDS_NAMES_SHORTENED_MORE = 3932;
inline constexpr int IDS_NAMES_SHORTENED_DISC = 3933;
inline constexpr int IDS_NAMES_SHORTENED_DDP = 3934;
inline constexpr int IDS_NAMES_SHORTENED_TAPE = 3935;
inline constexpr int IDS_NAMES_SHORTENED_IMAGES = 3936;
inline constexpr int IDS_NAMES_SHORTENED_TRACK_IMAGE = 3937;
inline constexpr int IDS_CLEAR_TRACK_WITH_FILES = 3991;
inline constexpr int IDS_CANNOT_OPEN_TRACK_FOLDER = 3992;

}  // namespace project
