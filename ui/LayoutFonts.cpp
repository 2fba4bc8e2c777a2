#include "ui/LayoutFonts.h"

namespace ui::layoutFonts {

// The one place where the fonts depend on the system. Windows has the
// families the layout was drawn with; MS Sans Serif is a bitmap font that
// Qt's font engines do not draw, so its outline successor Microsoft Sans
// Serif takes its place, and Arial stands in where that is not installed. Elsewhere the
// Liberation families, which keep those fonts' metrics, make every caption
// fit the same boxes; on Windows they come last, for a system without the
// classic fonts (Wine, or Qt's offscreen platform with a font folder).
#ifdef Q_OS_WIN
QStringList sansSerif()
{
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
}

QStringList serif()
{
    return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
}
#else
QStringList sansSerif()
{
    return {QStringLiteral("Liberation Sans")};
}

QStringList serif()
{
    return {QStringLiteral("Liberation Serif")};
}
#endif

} // namespace ui::layoutFonts
