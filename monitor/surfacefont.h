#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The faces the graph and the reports name ("MS Sans Serif", "Times") are not installed here: each
// is mapped to the first installed face of its kind, so screen, printer and PDF agree.
class SurfaceFont {
public:
    static QFont Installed(const QString& name, double points, bool bold, bool italic, bool underline);
    // The faces tried for a name, best first.
    static QStringList Candidates(const QString& name);
};
