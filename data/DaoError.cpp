#include "data/DaoError.h"

namespace dao {

Error::Error(int number, QString description)
    : m_number(number)
    , m_description(std::move(description))
    , m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8())
{
}

void raise(int number, const QString& description)
{
    throw Error(number, description);
}

} // namespace dao
