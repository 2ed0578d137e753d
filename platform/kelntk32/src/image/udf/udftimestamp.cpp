/*
 * Converts between seconds since 1970 and the 12-byte UDF timestamp by way of day counts.
 * putTimestamp splits the seconds into days and time of day and turns the days into a civil date.
 * getTimestamp does the reverse and applies the recorded zone offset. Both rely on the proleptic
 * Gregorian pair below, which works in 400-year eras of 146097 days with years that begin in
 * March.
 */
#include "udftimestamp.h"

#include <cstring>

#include "udftag.h"

namespace keln::tk::image::udf {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, so the leap day is the last day of
  // its year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

void putTimestamp(uint8_t* field, int64_t seconds) {
  const int64_t earliest = daysFromCivil(1, 1, 1) * 86400;
  const int64_t latest = daysFromCivil(9999, 12, 31) * 86400 + 86399;
  seconds = seconds < earliest ? earliest : seconds > latest ? latest : seconds;
  // Division truncates toward zero, so a negative remainder moves into the previous day: -1 gives
  // day -1 at 86399 seconds, which is 1969-12-31 23:59:59.
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  civilFromDays(days, year, month, day);
  std::memset(field, 0, 12);
  put16(field, 1 << 12);  // type 1: local time, offset 0 minutes
  put16(field + 2, static_cast<uint16_t>(year));
  field[4] = static_cast<uint8_t>(month);
  field[5] = static_cast<uint8_t>(day);
  field[6] = static_cast<uint8_t>(rest / 3600);
  field[7] = static_cast<uint8_t>(rest / 60 % 60);
  field[8] = static_cast<uint8_t>(rest % 60);
}

bool getTimestamp(const uint8_t* field, int64_t& seconds) {
  const uint16_t typeAndZone = get16(field);
  const auto year = static_cast<int16_t>(get16(field + 2));
  const unsigned month = field[4];
  const unsigned day = field[5];
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || field[6] > 23 ||
      field[7] > 59 || field[8] > 59)
    return false;
  seconds = daysFromCivil(year, month, day) * 86400 + field[6] * 3600 + field[7] * 60 + field[8];
  // The zone is a 12-bit two's complement count of minutes; -2047 marks no zone and is not
  // applied.
  int zone = typeAndZone & 0x0FFF;
  if (zone & 0x800)
    zone -= 0x1000;
  if ((typeAndZone >> 12) == 1 && zone != -2047)
    seconds -= static_cast<int64_t>(zone) * 60;
  return true;
}

}  // namespace keln::tk::image::udf
