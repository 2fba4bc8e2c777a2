// The one kind of error the program knows: a number and a description, as the
// database engine or the program itself reports them. Thrown where the fault is
// found, caught only at the top of start-up and around every event handler.
#pragma once

#include <QString>

#include <exception>

namespace dao {

class Error final : public std::exception {
public:
    Error(int number, QString description);

    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// Errors the program raises itself; engine errors carry SQLite's own codes.
namespace errors {
inline constexpr int Overflow = 6;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int ItemNotFound = 3265;
inline constexpr int ObjectClosed = 3420;
} // namespace errors

[[noreturn]] void raise(int number, const QString& description);

} // namespace dao
