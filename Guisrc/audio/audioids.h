/*
 * Compile-time ids for the audio windows' templates (IDD_), controls (IDC_) and texts (IDS_),
 * grouped by window, with four ids taken from the common set by using declarations. Each constant
 * is an inline constexpr int, so every translation unit that includes the header shares one
 * definition and can use the values in switch cases. Within a group the order of declaration does
 * not follow the numbers, so the numbers, not the order, tell which ids sit next to each other.
 */
#pragma once
// Template, control and text ids of the audio windows: the encoding
// settings dialog, the audio file conversion window with its list, the
// folder question, the wave player, the audio editor's value dialog, menus
// and tips.

#include <app/common/commonids.h>

namespace audio {

using app::IDS_COL_TIME;
using app::IDS_TRACK_KIND_AUDIO;
using app::IDS_TRACK_KIND_MODE1;
using app::IDS_TRACK_KIND_MODE2;

// Audio Encoding Settings.
inline constexpr int IDD_AUDIO_ENCODING_SETTINGS = 1066;
// Each label's id is its control's id plus one: bitrate 4080 and label 4081, channels 4082 and
// 4083, frequency 4086 and 4087. The WMA label, 4097, follows the WMA switch, 4096, and not the
// profile at 4095.
inline constexpr int IDC_AUDENC_BITRATE = 4080;
inline constexpr int IDC_AUDENC_BITRATE_LABEL = 4081;
inline constexpr int IDC_AUDENC_CHANNELS = 4082;
inline constexpr int IDC_AUDENC_CHANNELS_LABEL = 4083;
inline constexpr int IDC_AUDENC_GROUP = 4084;
inline constexpr int IDC_AUDENC_FOLDER_GROUP = 4085;
inline constexpr int IDC_AUDENC_FREQUENCY = 4086;
inline constexpr int IDC_AUDENC_FREQUENCY_LABEL = 4087;
// The format switches are numbered apart from the codes in AudioFormatCode: MP2 is 4088 here but
// format 12 there, so one cannot be computed from the other.
inline constexpr int IDC_AUDENC_MP2 = 4088;
inline constexpr int IDC_AUDENC_MP3 = 4089;
inline constexpr int IDC_AUDENC_OGG = 4090;
inline constexpr int IDC_AUDENC_BROWSE = 4091;
inline constexpr int IDC_AUDENC_FOLDER = 4092;
inline constexpr int IDC_AUDENC_FLAC = 4093;
inline constexpr int IDC_AUDENC_PCM = 4094;
inline constexpr int IDC_AUDENC_WMA_PROFILE = 4095;
inline constexpr int IDC_AUDENC_WMA = 4096;
inline constexpr int IDC_AUDENC_WMA_LABEL = 4097;

// Audio Encoder: the conversion window.
inline constexpr int IDD_AUDIO_FILE_CONVERSION = 1067;
// The conversion window's control ids run from 4101 to 4115 without 4105 and 4111.
inline constexpr int IDC_AUDCONV_LIST_GROUP = 4101;
inline constexpr int IDC_AUDCONV_CHANGE = 4102;
inline constexpr int IDC_AUDCONV_ENCODING_GROUP = 4103;
inline constexpr int IDC_AUDCONV_DESCRIPTION = 4104;
inline constexpr int IDC_AUDCONV_TREE = 4106;
inline constexpr int IDC_AUDCONV_FILES = 4107;
inline constexpr int IDC_AUDCONV_SAVE_LABEL = 4108;
inline constexpr int IDC_AUDCONV_BROWSE = 4109;
inline constexpr int IDC_AUDCONV_LIST = 4110;
inline constexpr int IDC_AUDCONV_FOLDER = 4112;
inline constexpr int IDC_AUDCONV_SOURCE_LOCATION = 4113;
inline constexpr int IDC_AUDCONV_DIRECTORY = 4114;
inline constexpr int IDC_AUDCONV_EXPLORER_GROUP = 4115;

// Add sub directory contents: the folder question.
inline constexpr int IDD_AUDIO_CONV_QUESTION = 1068;
// The question's ids are far apart, apart from Yes at 5513 and Yes to all at 5514.
inline constexpr int IDC_AUDQ_SKIP = 4179;
inline constexpr int IDC_AUDQ_TEXT = 4458;
inline constexpr int IDC_AUDQ_NO = 4845;
inline constexpr int IDC_AUDQ_NO_ALL = 4847;
inline constexpr int IDC_AUDQ_YES = 5513;
inline constexpr int IDC_AUDQ_YES_ALL = 5514;

// The wave player.
inline constexpr int IDD_WAVE_PLAYER = 1210;
// The slider, background, pictures and time fields lie in 5117 to 5141, while the buttons lie in
// 4160 to 4166 without 4164.
inline constexpr int IDC_WAVE_PLAYER_SLIDER = 5117;
inline constexpr int IDC_WAVE_PLAYER_BACKGROUND = 5124;
inline constexpr int IDC_WAVE_PLAYER_TIME_MODE_PICTURE = 5128;
inline constexpr int IDC_WAVE_PLAYER_STATE_PICTURE = 5135;
inline constexpr int IDC_WAVE_PLAYER_POSITION = 5136;
inline constexpr int IDC_WAVE_PLAYER_TIME_LABEL = 5140;
inline constexpr int IDC_WAVE_PLAYER_LENGTH = 5141;
inline constexpr int IDC_WAVE_PLAYER_PAUSE = 4160;
inline constexpr int IDC_WAVE_PLAYER_PLAY = 4161;
inline constexpr int IDC_WAVE_PLAYER_RECORD = 4162;
inline constexpr int IDC_WAVE_PLAYER_SAVE = 4163;
inline constexpr int IDC_WAVE_PLAYER_STOP = 4165;
inline constexpr int IDC_WAVE_PLAYER_TIME_MODE = 4166;

// The audio editor's value dialog.
inline constexpr int IDD_AUDIO_EDITOR_GET_VALUE = 1062;
// The two edit, spin and label triples each take three consecutive ids: 4043 to 4045 for the first
// value and 4046 to 4048 for the second.
inline constexpr int IDC_GET_VALUE_EDIT1 = 4043;
inline constexpr int IDC_GET_VALUE_SPIN1 = 4044;
inline constexpr int IDC_GET_VALUE_LABEL1 = 4045;
inline constexpr int IDC_GET_VALUE_EDIT2 = 4046;
inline constexpr int IDC_GET_VALUE_SPIN2 = 4047;
inline constexpr int IDC_GET_VALUE_LABEL2 = 4048;

// The audio editor's settings page.
inline constexpr int IDD_AUDIO_EDITOR_VOLUME_PAGE = 1065;
// Playback's device, 4066, comes just below recording's device, 4067, while the rest of playback's
// controls, 4073 to 4077, follow all of recording's, 4068 to 4072.
inline constexpr int IDC_VOLSET_REC_DEVICE = 4067;
inline constexpr int IDC_VOLSET_REC_CONTROL = 4068;
inline constexpr int IDC_VOLSET_REC_ADVANCED = 4069;
inline constexpr int IDC_VOLSET_REC_BALANCE = 4070;
inline constexpr int IDC_VOLSET_REC_SELECT = 4071;
inline constexpr int IDC_VOLSET_REC_VOLUME = 4072;
inline constexpr int IDC_VOLSET_PLAY_DEVICE = 4066;
inline constexpr int IDC_VOLSET_PLAY_CONTROL = 4073;
inline constexpr int IDC_VOLSET_PLAY_ADVANCED = 4074;
inline constexpr int IDC_VOLSET_PLAY_BALANCE = 4075;
inline constexpr int IDC_VOLSET_PLAY_SELECT = 4076;
inline constexpr int IDC_VOLSET_PLAY_VOLUME = 4077;

// The player's texts.
inline constexpr int IDS_PLAYER_TIME = 1133;
// The three player texts take consecutive ids, 1133 to 1135.
inline constexpr int IDS_PLAYER_CAPTION = 1134;
inline constexpr int IDS_RECORDER_CAPTION = 1135;

// The copy tracks dialog.
inline constexpr int IDD_COPY_TRACKS = 1075;
// The copy dialog's controls mostly lie in 5083 to 5115, except the two groups at 4750 and 4751.
inline constexpr int IDC_COPYTRACKS_ALBUM = 5083;
inline constexpr int IDC_COPYTRACKS_ARTIST = 5085;
inline constexpr int IDC_COPYTRACKS_CANCEL = 5087;
inline constexpr int IDC_COPYTRACKS_CDTEXT = 5089;
inline constexpr int IDC_COPYTRACKS_FREEDB = 5090;
inline constexpr int IDC_COPYTRACKS_COPY = 5091;
inline constexpr int IDC_COPYTRACKS_FORMAT_LABEL = 5093;
inline constexpr int IDC_COPYTRACKS_FORMAT = 5094;
inline constexpr int IDC_COPYTRACKS_GENRE = 5098;
inline constexpr int IDC_COPYTRACKS_FOLDER_LABEL = 5100;
inline constexpr int IDC_COPYTRACKS_FOLDER = 5101;
inline constexpr int IDC_COPYTRACKS_PROGRESS = 5102;
inline constexpr int IDC_COPYTRACKS_STATUS = 5103;
inline constexpr int IDC_COPYTRACKS_YEAR = 5105;
// The list, 5088, sits between the cancel button, 5087, and the CD-Text switch, 5089.
inline constexpr int IDC_COPYTRACKS_LIST = 5088;
inline constexpr int IDC_COPYTRACKS_MATCH = 5096;
inline constexpr int IDC_COPYTRACKS_DISC_GROUP = 4750;
inline constexpr int IDC_COPYTRACKS_OUTPUT_GROUP = 4751;
inline constexpr int IDC_COPYTRACKS_ARTIST_LABEL = 5110;
inline constexpr int IDC_COPYTRACKS_ALBUM_LABEL = 5111;
inline constexpr int IDC_COPYTRACKS_YEAR_LABEL = 5112;
inline constexpr int IDC_COPYTRACKS_GENRE_LABEL = 5113;
inline constexpr int IDC_COPYTRACKS_ENCODING = 5095;
inline constexpr int IDC_COPYTRACKS_REFRESH = 5104;
inline constexpr int IDC_COPYTRACKS_CDTEXT_LABEL = 5114;
inline constexpr int IDC_COPYTRACKS_FREEDB_LABEL = 5115;
// Where the titles come from, said when a switch moves.
inline constexpr int IDS_COPYTRACKS_TITLES_CDTEXT = 3420;
// The five title-source texts are not consecutive: four take 3420 to 3423, while the one for no
// FreeDB takes 3435, after the copy log's texts.
inline constexpr int IDS_COPYTRACKS_TITLES_NO_CDTEXT = 3421;
inline constexpr int IDS_COPYTRACKS_TITLES_FREEDB = 3422;
inline constexpr int IDS_COPYTRACKS_TITLES_NUMBERS = 3423;
inline constexpr int IDS_COPYTRACKS_TITLES_NO_FREEDB = 3435;
// How a copy ended, and what became of each track, in the log.
inline constexpr int IDS_COPYTRACKS_DONE_STATUS = 3424;
// The ending and log texts run on from 3424 to 3434 in the order declared, including the status
// text declared just above.
inline constexpr int IDS_COPYTRACKS_DONE = 3425;
inline constexpr int IDS_COPYTRACKS_STOPPED_STATUS = 3426;
inline constexpr int IDS_COPYTRACKS_COPIED_PART = 3427;
inline constexpr int IDS_COPYTRACKS_LOG_COPIED = 3428;
inline constexpr int IDS_COPYTRACKS_LOG_FAILED = 3429;
inline constexpr int IDS_COPYTRACKS_LOG_STOPPED = 3430;
inline constexpr int IDS_COPYTRACKS_WHY_READ = 3431;
inline constexpr int IDS_COPYTRACKS_WHY_ENCODE = 3432;
inline constexpr int IDS_COPYTRACKS_WHY_TAGS = 3433;
inline constexpr int IDS_COPYTRACKS_WHY_FILE = 3434;
// The last line a copy of tracks writes in the log.
inline constexpr int IDS_COPYTRACKS_LOG_DONE = 3230;
// The four final log lines take 3230 to 3233, a range of their own, below the other copy texts.
inline constexpr int IDS_COPYTRACKS_LOG_STOPPED_END = 3231;
inline constexpr int IDS_COPYTRACKS_LOG_SOME = 3232;
inline constexpr int IDS_COPYTRACKS_LOG_NONE = 3233;
// The copy list's columns and track kinds.

// The audio editor's menus, the tips of its toolbar and the toolbar's name.
inline constexpr int IDS_MENU_AE_FILE = 3500;
// Menus, menu items, tips and the toolbar's name run without gaps from 3500 to 3559 in the order
// declared.
inline constexpr int IDS_MENU_AE_EDIT = 3501;
inline constexpr int IDS_MENU_AE_VIEW = 3502;
inline constexpr int IDS_MENU_AE_ACTION = 3503;
inline constexpr int IDS_MENU_AE_TRANSFORM = 3504;
inline constexpr int IDS_MENU_AE_OPTIONS = 3505;
inline constexpr int IDS_MENU_AE_FILE_NEW = 3506;
inline constexpr int IDS_MENU_AE_FILE_OPEN = 3507;
inline constexpr int IDS_MENU_AE_FILE_SAVE = 3508;
inline constexpr int IDS_MENU_AE_FILE_SAVE_AS = 3509;
inline constexpr int IDS_MENU_AE_FILE_SPLIT_AT_MARKERS = 3510;
inline constexpr int IDS_MENU_AE_FILE_CLOSE = 3511;
inline constexpr int IDS_MENU_AE_FILE_SAVE_AND_CLOSE = 3512;
inline constexpr int IDS_MENU_AE_EDIT_CUT = 3513;
inline constexpr int IDS_MENU_AE_EDIT_COPY = 3514;
inline constexpr int IDS_MENU_AE_EDIT_PASTE = 3515;
inline constexpr int IDS_MENU_AE_EDIT_UNDO = 3516;
inline constexpr int IDS_MENU_AE_EDIT_REDO = 3517;
inline constexpr int IDS_MENU_AE_EDIT_DELETE = 3518;
inline constexpr int IDS_MENU_AE_VIEW_ZOOM_IN = 3519;
inline constexpr int IDS_MENU_AE_VIEW_ZOOM_OUT = 3520;
inline constexpr int IDS_MENU_AE_VIEW_ZOOM_FULL = 3521;
inline constexpr int IDS_MENU_AE_ACTION_PLAY = 3522;
inline constexpr int IDS_MENU_AE_ACTION_PAUSE = 3523;
inline constexpr int IDS_MENU_AE_ACTION_STOP = 3524;
inline constexpr int IDS_MENU_AE_TRANSFORM_AMPLIFY = 3525;
inline constexpr int IDS_MENU_AE_TRANSFORM_NORMALIZE = 3526;
inline constexpr int IDS_MENU_AE_TRANSFORM_FADE = 3527;
inline constexpr int IDS_MENU_AE_TRANSFORM_FADE_IN = 3528;
inline constexpr int IDS_MENU_AE_TRANSFORM_FADE_OUT = 3529;
inline constexpr int IDS_MENU_AE_TRANSFORM_STRETCH = 3530;
inline constexpr int IDS_MENU_AE_TRANSFORM_INVERT = 3531;
inline constexpr int IDS_MENU_AE_TRANSFORM_INVERT_TRACK = 3532;
inline constexpr int IDS_MENU_AE_TRANSFORM_REVERSE = 3533;
inline constexpr int IDS_MENU_AE_TRANSFORM_SILENCE = 3534;
inline constexpr int IDS_MENU_AE_OPTIONS_SETTINGS = 3535;
// The tips start at 3536, right after the last menu item, 3535.
inline constexpr int IDS_TIP_AE_FILE_NEW = 3536;
inline constexpr int IDS_TIP_AE_FILE_OPEN = 3537;
inline constexpr int IDS_TIP_AE_FILE_SAVE = 3538;
inline constexpr int IDS_TIP_AE_EDIT_CUT = 3539;
inline constexpr int IDS_TIP_AE_EDIT_COPY = 3540;
inline constexpr int IDS_TIP_AE_EDIT_PASTE = 3541;
inline constexpr int IDS_TIP_AE_EDIT_UNDO = 3542;
inline constexpr int IDS_TIP_AE_EDIT_REDO = 3543;
inline constexpr int IDS_TIP_AE_VIEW_ZOOM_IN = 3544;
inline constexpr int IDS_TIP_AE_VIEW_ZOOM_OUT = 3545;
inline constexpr int IDS_TIP_AE_VIEW_ZOOM_FULL = 3546;
inline constexpr int IDS_TIP_AE_ACTION_PLAY = 3547;
inline constexpr int IDS_TIP_AE_ACTION_PAUSE = 3548;
inline constexpr int IDS_TIP_AE_ACTION_STOP = 3549;
inline constexpr int IDS_TIP_AE_ACTION_RECORD = 3550;
inline constexpr int IDS_TIP_AE_TRANSFORM_NORMALIZE = 3551;
inline constexpr int IDS_TIP_AE_TRANSFORM_FADE_IN = 3552;
inline constexpr int IDS_TIP_AE_TRANSFORM_FADE_OUT = 3553;
inline constexpr int IDS_TIP_AE_TRANSFORM_INVERT = 3554;
inline constexpr int IDS_TIP_AE_TRANSFORM_REVERSE = 3555;
inline constexpr int IDS_TIP_AE_TRANSFORM_SILENCE = 3556;
inline constexpr int IDS_TIP_AE_TRANSFORM_AMPLIFY_UP = 3557;
inline constexpr int IDS_TIP_AE_TRANSFORM_AMPLIFY_DOWN = 3558;
inline constexpr int IDS_AE_TOOLBAR = 3559;
// The question and message texts at the end lie outside the 3500s: 3170, 3171, 3250, 3251 and
// 3270.
inline constexpr int IDS_AE_SAVE_CHANGES = 3170;
inline constexpr int IDS_AE_QUESTION_TITLE = 3171;
inline constexpr int IDS_AE_SAVE_BEFORE_OPEN = 3250;
inline constexpr int IDS_AE_CD_TRACK_SHORTCUT = 3251;
inline constexpr int IDS_AUDCONV_NO_PLAYER = 3270;

}  // namespace audio
