#pragma once
// Generator defaults of the settings file: sections Generator and
// "DVD Control Data" over a GenParams_t. The manufacturing information and
// CPMI fields have no keys and are left as they are.

#include <kelntk32/records.h>
#include <win/profilefile.h>

namespace app {

// Fills the record's keyed fields, each with its default when missing.
// UDFVersionForData 0..3 selects UDF 1.02, 1.50, 2.00, 2.01; any other
// value UDF 1.02. False for a null record.
[[nodiscard]] bool LoadGenParams(const keln::win::ProfileFile& profile, GenParams_t* params);

// Writes the same keys and saves the file; a UDF version other than the
// four known ones is written as 0. False for a null record, a refused value
// or a failed save.
[[nodiscard]] bool SaveGenParams(keln::win::ProfileFile& profile, const GenParams_t* params);

}  // namespace app
