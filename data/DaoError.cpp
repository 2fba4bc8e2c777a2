#include "data/DaoError.h"

namespace dao {

Error::Error(ErrorOrigin origin, int number, QString description)
    : m_origin(origin)
    , m_number(number)
    , m_description(std::move(description))
    , m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8())
{
}

bool Error::isEngineError(int primaryCode) const noexcept
{
    // An extended code keeps its primary code in its low byte.
    return m_origin == ErrorOrigin::Engine && (m_number & 0xff) == primaryCode;
}

void raise(int number, const QString& description)
{
    throw Error(ErrorOrigin::Program, number, description);
}

void raiseEngineError(int extendedCode, const QString& description)
{
    throw Error(ErrorOrigin::Engine, extendedCode, description);
}

} // namespace dao
