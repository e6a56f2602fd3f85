#pragma once
// Date entry of the option forms: the edit masks and blank texts of date and year-month fields
// for the company's date kind and separator, and the conversion of what the user typed into the
// stored "YYYYMMDD" / "YYYYMM" forms. Kinds 1..3 are Gregorian (YYYYMMDD, MMDDYYYY, DDMMYYYY),
// kinds 4 and 5 count Republic years from 1912 (YYMMDD, YYYMMDD).

#include <QDate>

#include <string>
#include <string_view>

namespace vyk {

class DateEntry {
public:
    // An empty separator falls back to "/", as the company settings do.
    DateEntry(int kind, std::string_view separator);
    // From the system information texts: kind "Sys001" (1 when not a number) and separator
    // "Sys002" ("/" when empty).
    static DateEntry fromSystemInfo(std::string_view kindText, std::string_view separator);

    int kind() const { return kind_; }
    const std::string& separator() const { return separator_; }

    // Masks of the masked edit: "9" a digit, literals kept, blank as fill ("9999/99/99;1; ").
    std::string dateMask() const;
    std::string monthMask() const;
    // What an empty masked field shows ("    /  /  ").
    std::string blankDate() const;
    std::string blankMonth() const;

    // Display text to "YYYYMMDD" (year unpadded). A text that is not three numbers comes back
    // trimmed but otherwise unchanged, so that the date check rejects it. An empty or blank
    // text gives "" or, with useDefault, fallback; fallback "-1" means tomorrow.
    std::string displayToDate(std::string_view text, bool useDefault,
                              std::string_view fallback) const;
    // The same with the day taken as today.
    std::string displayToDate(std::string_view text, bool useDefault, std::string_view fallback,
                              QDate today) const;
    // Display text to "YYYYMM"; "" for an empty or blank text, the trimmed text when a part is
    // not a number or is 0.
    std::string monthToYYYYMM(std::string_view text) const;

private:
    bool monthFirst() const { return kind_ == 2 || kind_ == 3; }
    std::string yearMask() const;
    std::string blankYear() const;

    int kind_;
    std::string separator_;
};

}  // namespace vyk
