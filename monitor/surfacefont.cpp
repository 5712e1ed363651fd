/*
 * Maps the face names that the graph and the reports ask for onto an installed face. The face is
 * chosen once per name and the answer is cached for the run.
 */
#include "monitor/surfacefont.h"

#include <QFontDatabase>
#include <QHash>

namespace {

bool IsSerif(const QString& name)
{
    // A substring test that ignores case, so any name containing "Times" or "Roman" counts as
    // serif.
    return name.contains(QLatin1String("Times"), Qt::CaseInsensitive)
           || name.contains(QLatin1String("Roman"), Qt::CaseInsensitive);
}

}  // namespace

QStringList SurfaceFont::Candidates(const QString& name)
{
    if (IsSerif(name))
        return {name, QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                QStringLiteral("DejaVu Serif")};
    // The requested name is tried first and is kept when it is installed.
    return {name, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
            QStringLiteral("DejaVu Sans")};
}

QFont SurfaceFont::Installed(const QString& name, double points, bool bold, bool italic, bool underline)
{
    // The face list does not change during a run; every text drawn asks for its face.
    static QHash<QString, QString> chosen;
    auto found = chosen.constFind(name);
    if (found == chosen.constEnd()) {
        QString face;
        const QStringList families = QFontDatabase::families();
        for (const QString& candidate : Candidates(name)) {
            if (families.contains(candidate, Qt::CaseInsensitive)) {
                face = candidate;
                break;
            }
        }
        // An empty result is cached too, so a name with no installed candidate is not searched
        // again.
        found = chosen.insert(name, face);
    }
    QFont font;
    // With no face found, the font keeps its default family and only the style hint below picks
    // the kind.
    if (!found->isEmpty())
        font.setFamily(*found);
    font.setStyleHint(IsSerif(name) ? QFont::Serif : QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
