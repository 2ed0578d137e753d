#pragma once
// Template, control and text ids of the audio windows: the wave player and
// the audio editor's value dialog.

namespace audio {

inline constexpr int IDD_WAVE_PLAYER = 1210;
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

inline constexpr int IDD_AUDIO_EDITOR_GET_VALUE = 1062;
inline constexpr int IDC_GET_VALUE_EDIT1 = 4043;
inline constexpr int IDC_GET_VALUE_SPIN1 = 4044;
inline constexpr int IDC_GET_VALUE_LABEL1 = 4045;
inline constexpr int IDC_GET_VALUE_EDIT2 = 4046;
inline constexpr int IDC_GET_VALUE_SPIN2 = 4047;
inline constexpr int IDC_GET_VALUE_LABEL2 = 4048;

inline constexpr int IDS_PLAYER_TIME = 1133;
inline constexpr int IDS_PLAYER_CAPTION = 1134;
inline constexpr int IDS_RECORDER_CAPTION = 1135;

}  // namespace audio
