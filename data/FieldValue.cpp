#include "data/FieldValue.h"

#include "data/DaoError.h"

#include <cmath>

namespace dao {

namespace {

QString numberText(double number)
{
    // Whole numbers are written without a fraction, as a count or code is.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(static_cast<std::int64_t>(number));
    return QString::number(number, 'g', 15);
}

} // namespace

QString FieldValue::concatText() const
{
    struct Visitor {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(std::int64_t n) const { return QString::number(n); }
        QString operator()(double d) const { return numberText(d); }
        QString operator()(const QString& s) const { return s; }
    };
    return std::visit(Visitor{}, m_value);
}

QString FieldValue::toText() const
{
    if (isNull())
        raise(errors::InvalidUseOfNull, QStringLiteral("Utilizzo non valido di Null"));
    return concatText();
}

bool FieldValue::equals(std::int64_t number) const
{
    struct Visitor {
        std::int64_t number;
        bool operator()(std::monostate) const { return false; }
        bool operator()(std::int64_t n) const { return n == number; }
        bool operator()(double d) const { return d == static_cast<double>(number); }
        bool operator()(const QString& s) const
        {
            bool ok = false;
            const double d = s.trimmed().toDouble(&ok);
            return ok && d == static_cast<double>(number);
        }
    };
    return std::visit(Visitor{number}, m_value);
}

} // namespace dao
