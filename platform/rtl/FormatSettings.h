#pragma once
// The regional settings the formatting routines use: the server runs with Brazilian
// settings, so dates read 05/03/2024 14:07:09 and a decimal number 0,65.
// Fixed for the life of the process (read-only, so any thread may use it).

namespace vs {

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
};

// The process's settings (Brazilian).
const TFormatSettings& FormatSettings();

}  // namespace vs
