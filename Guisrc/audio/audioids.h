#pragma once
// Template, control and text ids of the audio windows: the encoding
// settings dialog, the audio file conversion window with its list, and the
// folder question.

namespace audio {

// Audio Encoding Settings.
inline constexpr int IDD_AUDIO_ENCODING_SETTINGS = 1066;
inline constexpr int IDC_AUDENC_BITRATE = 4080;
inline constexpr int IDC_AUDENC_BITRATE_LABEL = 4081;
inline constexpr int IDC_AUDENC_CHANNELS = 4082;
inline constexpr int IDC_AUDENC_CHANNELS_LABEL = 4083;
inline constexpr int IDC_AUDENC_GROUP = 4084;
inline constexpr int IDC_AUDENC_FOLDER_GROUP = 4085;
inline constexpr int IDC_AUDENC_FREQUENCY = 4086;
inline constexpr int IDC_AUDENC_FREQUENCY_LABEL = 4087;
inline constexpr int IDC_AUDENC_MP2 = 4088;
inline constexpr int IDC_AUDENC_MP3 = 4089;
inline constexpr int IDC_AUDENC_OGG = 4090;
inline constexpr int IDC_AUDENC_BROWSE = 4091;
inline constexpr int IDC_AUDENC_FOLDER = 4092;
inline constexpr int IDC_AUDENC_PCM = 4094;
inline constexpr int IDC_AUDENC_WMA_PROFILE = 4095;
inline constexpr int IDC_AUDENC_WMA = 4096;
inline constexpr int IDC_AUDENC_WMA_LABEL = 4097;

// Audio Encoder: the conversion window.
inline constexpr int IDD_AUDIO_FILE_CONVERSION = 1067;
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
inline constexpr int IDC_AUDQ_SKIP = 4179;
inline constexpr int IDC_AUDQ_TEXT = 4458;
inline constexpr int IDC_AUDQ_NO = 4845;
inline constexpr int IDC_AUDQ_NO_ALL = 4847;
inline constexpr int IDC_AUDQ_YES = 5513;
inline constexpr int IDC_AUDQ_YES_ALL = 5514;

}  // namespace audio
