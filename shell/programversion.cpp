/*
 * Supplies the program's name and its "Version major.minor.patch" text, taken from the
 * QUORVIA_VERSION_* build macros.
 */
#include "shell/programversion.h"

QString ProgramVersion::Title()
{
    return QStringLiteral("Quorvia");
}

QString ProgramVersion::Text()
{
    return QStringLiteral("Version %1.%2.%3").arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR).arg(QUORVIA_VERSION_PATCH);
}
