#pragma once
// The audio editor window's rules, without the window: which command the
// editor's operation state allows, the tool tips, marker alignment to CD
// sectors, the names Save As and the split at markers give, and the meter
// labels.
#include <cstdint>
#include <string>

namespace audio {

// Whether command `id` (res::ID_AE_...) is enabled while the editor does
// operation `state` (keln::controls::EditorOperation codes), in a
// stand-alone window or one editing a project's track. Play and Record
// (1, 2) are the busy states; every other state counts as idle. A command
// of no editor menu is disabled.
bool EditorCommandEnabled(int id, int32_t state, bool standAlone);

// Whether the command changes the audio, so that a running play stops
// before it.
bool EditorCommandChangesAudio(int id);

// The number of the UI text that is a toolbar command's tool tip; 0 for
// any other id.
int EditorToolTipText(int id);

// Positions count 2 bytes of CD audio; a sector is 2352 bytes, so 1176
// positions.
inline constexpr int64_t kSectorPositions = 1176;
bool MarkerOffSector(int64_t position);
// The last sector start at or before `position`.
int64_t AlignedMarker(int64_t position);

// The name Save As writes: the chosen name, with ".wav" appended unless its
// last four characters are ".wav" in any case.
std::string WaveFileName(const std::string& chosen);
// The name of piece `number` (from 1) of a split: the number goes before
// the last four characters of the base name ("take.wav" -> "take2.wav").
std::string SplitPieceName(const std::string& base, int32_t number);
// A piece below 400 CD sectors cannot become an audio track.
bool PieceTooShort(int64_t start, int64_t end);

// The text over a level meter: level - 92, that is dB of full scale.
std::string MeterLabel(int32_t level);

// The status panes' texts. The editor's positions count the samples of
// every channel; the user counts sample frames (a stereo pair is one
// sample), so the texts divide by the channel count.
std::string SelectionText(int64_t start, int64_t end, int32_t channels);
std::string PositionText(int64_t position, int32_t channels);
// The text of the marker box: the marker's number counted from 1 (`number`
// counts from 0), the number of markers and the marker's place in frames.
std::string MarkerInfoText(int32_t number, int32_t count, int64_t position, int32_t channels);
// The warning for a piece of a split that is too short for a CD track.
std::string ShortPieceText(const std::string& file);

}  // namespace audio
