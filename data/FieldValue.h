// The value of one field in the current row: Null, a whole number, a real
// number or a text. Each operation states what it does with Null, because the
// lookups rely on those rules: concatenated Null is empty, compared Null is
// unequal, and Null turned into text on its own is an error.
#pragma once

#include <QString>

#include <cstdint>
#include <variant>

namespace dao {

class FieldValue {
public:
    FieldValue() = default; // Null
    FieldValue(std::int64_t number)
        : m_value(number)
    {
    }
    FieldValue(double number)
        : m_value(number)
    {
    }
    FieldValue(QString text)
        : m_value(std::move(text))
    {
    }

    bool isNull() const noexcept { return std::holds_alternative<std::monostate>(m_value); }

    // The text this value contributes to a concatenation: Null contributes nothing.
    QString concatText() const;

    // The value turned into text on its own: Null raises "Invalid use of Null".
    QString toText() const;

    // Equality with a number. Null equals nothing; a text equals the number when
    // it is that number written in decimal ("2" equals 2).
    bool equals(std::int64_t number) const;

    const auto& variant() const noexcept { return m_value; }

private:
    std::variant<std::monostate, std::int64_t, double, QString> m_value;
};

} // namespace dao
