#pragma once
// The exception report file of the generator and the stored form of database passwords.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vyk {

// A database engine failure carrying every error the engine reported, in order.
class EDBEngineError : public std::runtime_error {
public:
    struct Entry {
        int code = 0;
        std::string message;
    };
    explicit EDBEngineError(std::vector<Entry> errors);
    const std::vector<Entry>& errors() const { return errors_; }

private:
    std::vector<Entry> errors_;
};

// Appends "[<short date> <long time>] line" to Alert_OrvelGenerator_<YYYYMMDD>.log in the
// alert folder (<root>/Log, or the temporary folder when no root is configured). False when
// the line could not be written; never raises.
bool WriteGeneratorAlert(std::string_view line);

// Writes a multi-line description of e (none when null), with data and a programmer's message,
// through WriteGeneratorAlert. Database errors list each entry; std::ios_base::failure counts
// as an input/output error, other std::system_error as an operating-system error.
void WriteExceptionReport(const std::exception* e, std::string_view data,
                          std::string_view programmerMsg);

// Stored database passwords: two hexadecimal digits per byte, each byte transformed by its
// position. An empty password is stored as the encoding of a placeholder.
std::string EncodeDbPassword(std::string_view text);
// The password of a stored form; empty for the placeholder, "VY_Say_Password_Error" (and an
// exception report) when a digit pair is not hexadecimal. A last single digit is ignored.
std::string DecodeDbPassword(std::string_view stored);

inline constexpr std::string_view kPasswordErrorMarker = "VY_Say_Password_Error";

}  // namespace vyk
