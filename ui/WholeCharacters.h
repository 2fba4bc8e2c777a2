// Keeps a field's text made of whole characters. A field holds 255 UTF-16
// units, and QLineEdit cuts a longer paste or a key's text at that limit
// even in the middle of a character written as a surrogate pair (an emoji,
// a character of a supplementary plane). The half left behind would be
// searched for and shown back in a message as a broken glyph; this drops it.
#pragma once

#include <QValidator>

namespace ui {

class WholeCharacters final : public QValidator {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WholeCharacters)

public:
    explicit WholeCharacters(QObject* parent = nullptr);

    // Removes every unpaired surrogate, moving the cursor with the text;
    // every text is acceptable after that.
    State validate(QString& input, int& position) const override;
};

} // namespace ui
