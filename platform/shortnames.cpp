/*
 * Builds 8.3 names. FileName keeps a name that already fits; otherwise it shortens the extension
 * and asks Base for a unique base. Base reads the folder again for each new long name and
 * remembers what it handed out, so repeated calls with one long base name agree.
 */
#include "platform/shortnames.h"

#include <QDir>
#include <QSet>

namespace {

constexpr int kBaseLength = 8;
constexpr int kExtensionLength = 3;
constexpr int kKeptCharacters = 6;

// Only ASCII letters, digits and the listed punctuation count; spaces, dots and anything above
// 0x7E do not.
bool IsValid(QChar c)
{
    if (c.unicode() > 0x7E)
        return false;
    if (c.isLetterOrNumber())
        return true;
    return QStringLiteral("!#$%&'()-@^_`{}~").contains(c);
}

QString ValidUpper(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (IsValid(c))
            kept += c.toUpper();
    }
    return kept;
}

// Base name and extension split at the last dot.
void Split(const QString& fileName, QString& base, QString& extension)
{
    // Split at the last dot: "a.b.txt" gives base "a.b" and extension "txt"; no dot gives an empty
    // extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    base = dot < 0 ? fileName : fileName.left(dot);
    extension = dot < 0 ? QString() : fileName.mid(dot + 1);
}

}  // namespace

ShortNames::ShortNames(QString folder) : folder_(std::move(folder)) {}

bool ShortNames::IsShortName(const QString& fileName)
{
    QString base;
    QString extension;
    Split(fileName, base, extension);
    if (base.isEmpty() || base.size() > kBaseLength || extension.size() > kExtensionLength)
        return false;
    if (fileName.endsWith(QLatin1Char('.')))
        return false;
    // A second dot stays in the base and fails here, so only one dot is allowed.
    for (const QChar c : base + extension) {
        if (!IsValid(c))
            return false;
    }
    return true;
}

QString ShortNames::Base(const QString& baseName)
{
    // Keyed in upper case, so "Report" and "REPORT" share one short base.
    const QString key = baseName.toUpper();
    const auto found = given_.constFind(key);
    if (found != given_.constEnd())
        return found.value();

    QSet<QString> used;
    const QStringList entries =
        QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        QString base;
        QString extension;
        Split(entry, base, extension);
        // Only bases count, so "TREND~1.TXT" blocks "TREND~1" for every extension.
        used.insert(base.toUpper());
    }
    // Names handed out by this object count as used even before their files exist.
    for (const QString& given : std::as_const(given_))
        used.insert(given);

    const QString kept = ValidUpper(baseName);
    QString candidate;
    for (int n = 1;; ++n) {
        const QString tail = QStringLiteral("~") + QString::number(n);
        // Past ~9 the kept part shrinks so that the base stays within eight characters.
        candidate = kept.left(qMin(kKeptCharacters, kBaseLength - int(tail.size()))) + tail;
        if (!used.contains(candidate))
            break;
    }
    given_.insert(key, candidate);
    return candidate;
}

QString ShortNames::Extension(const QString& extension)
{
    return ValidUpper(extension).left(kExtensionLength);
}

QString ShortNames::FileName(const QString& fileName)
{
    if (IsShortName(fileName))
        return fileName;
    QString base;
    QString extension;
    Split(fileName, base, extension);
    const QString shortExtension = Extension(extension);
    const QString shortBase = Base(base);
    // An extension with no valid characters gives a name without a dot.
    return shortExtension.isEmpty() ? shortBase : shortBase + QLatin1Char('.') + shortExtension;
}
