#pragma once
// Tape and DDP settings: section Tape with its interface keys (kind key
// TapeInterface), and in section Generic the audio byte order and the
// customer keys.
//
// Loads and saves return false for a null record. A record whose Interface
// pointer is null has the interface keys left alone and the call returns
// false to say so. A save also returns false for a refused value or a
// failed save.

#include <kelntk32/records.h>
#include <win/profilefile.h>

namespace app {

[[nodiscard]] bool LoadTapeParams(const keln::win::ProfileFile& profile, TKTapeParams_t* params);
[[nodiscard]] bool SaveTapeParams(keln::win::ProfileFile& profile, const TKTapeParams_t* params);

// The six customer texts of the record, in section Generic. The save
// changes the profile in memory only; the tape save saves the file.
void LoadCustomerInfo(const keln::win::ProfileFile& profile, TKTapeParams_t* params);
[[nodiscard]] bool SaveCustomerInfo(keln::win::ProfileFile& profile, const TKTapeParams_t* params);

}  // namespace app
