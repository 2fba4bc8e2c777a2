#include "lookup/Characters.h"

#include <QChar>

namespace lookup {

std::vector<QStringView> firstCharacters(QStringView text, qsizetype limit)
{
    std::vector<QStringView> characters;
    qsizetype i = 0;
    while (i < text.size() && static_cast<qsizetype>(characters.size()) < limit) {
        const bool pair = QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
                          && QChar::isLowSurrogate(text[i + 1].unicode());
        const qsizetype length = pair ? 2 : 1;
        characters.push_back(text.mid(i, length));
        i += length;
    }
    return characters;
}

} // namespace lookup
