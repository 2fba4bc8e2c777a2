#include "ui/WholeCharacters.h"

namespace ui {

WholeCharacters::WholeCharacters(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State WholeCharacters::validate(QString& input, int& position) const
{
    qsizetype i = 0;
    while (i < input.size()) {
        const QChar unit = input.at(i);
        if (unit.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate()) {
            i += 2;
        } else if (unit.isSurrogate()) {
            input.remove(i, 1);
            if (position > i)
                --position;
        } else {
            ++i;
        }
    }
    return Acceptable;
}

} // namespace ui
