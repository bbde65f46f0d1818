#include "common/widgets/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace common {

namespace {
QString cjkFamily()
{
    static const QString family = [] {
        const QStringList preferred = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                                       QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& name : preferred) {
            if (installed.contains(name))
                return name;
        }
        return QString();
    }();
    return family;
}

void installSubstitutions()
{
    static const bool done = [] {
        const QString family = cjkFamily();
        if (!family.isEmpty()) {
            // The screens name the classic Chinese system font; draw it with
            // the installed CJK face.
            QFont::insertSubstitution(QStringLiteral("宋体"), family);
            QFont::insertSubstitution(QStringLiteral("SimSun"), family);
        }
        return true;
    }();
    (void)done;
}
} // namespace

QFont fontAtPoints(const QString& family, double points)
{
    installSubstitutions();
    QFont font(family);
    // Sized in pixels so the layout is the same whatever the screen's dpi.
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    return font;
}

QFont defaultLabelFont()
{
    installSubstitutions();
    return fontAtPoints(QStringLiteral("宋体"), 9);
}


} // namespace common
