// The one kind of error the program knows: a number and a description, as the
// database engine or the program itself reports them. Thrown where the fault is
// found, caught only at the top of start-up and around every event handler.
#pragma once

#include <QString>

#include <exception>

namespace dao {

// Who numbered the error: the engine (SQLite's extended result codes) or the
// program (the numbers below). The two sets of numbers overlap, so an error
// is told apart by its origin, never by its number alone.
enum class ErrorOrigin { Engine, Program };

class Error final : public std::exception {
public:
    Error(ErrorOrigin origin, int number, QString description);

    ErrorOrigin origin() const noexcept { return m_origin; }
    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

    // Whether the engine reported it with this primary result code (SQLITE_BUSY
    // and the like), whichever extended code it gave.
    bool isEngineError(int primaryCode) const noexcept;

private:
    ErrorOrigin m_origin;
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// The errors the program raises itself, by their numbers.
namespace errors {
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int InternalError = 51;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int ItemNotFound = 3265;
inline constexpr int ObjectClosed = 3420;
// A gazetteer that asks for more memory or more work than the program allows.
inline constexpr int TooMuchMemory = 3035;
inline constexpr int TooMuchWork = 3360;
} // namespace errors

// An error of the program's own, numbered from `errors`.
[[noreturn]] void raise(int number, const QString& description);
// An error the engine reported, with its extended result code.
[[noreturn]] void raiseEngineError(int extendedCode, const QString& description);

} // namespace dao
