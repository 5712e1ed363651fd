/*
 * Takes snapshots of folder trees and copies them for tests. Walk lists each entry in name order,
 * hidden and system ones included. It records a link's own text without following it, goes into
 * folders, and stores file contents. Of returns that map keyed by relative path, so two snapshots
 * compare as QMaps. Copy mirrors the same kinds of entry onto disk and remakes links from their
 * own text.
 */
#include "tests/support/foldertree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// What a link holds, as it was made: relative or not.
QString LinkText(const QString& path)
{
    // readlink adds no terminator, so the returned length `n` bounds the string. A longer target
    // is cut at the buffer size, and a failed read gives an empty string.
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, static_cast<qsizetype>(n)));
}

void Walk(const QString& root, const QString& relative, QMap<QString, QString>* tree)
{
    // `relative` is empty only at the top, where the folder itself is listed.
    const QDir dir(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    for (const QString& name : names) {
        const QString path = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        const QFileInfo info(dir.filePath(name));
        // Links are tested before folders because QFileInfo follows links. Otherwise a link to a
        // folder would be walked into.
        if (info.isSymLink()) {
            tree->insert(path, QStringLiteral("link: ") + LinkText(dir.filePath(name)));
        } else if (info.isDir()) {
            tree->insert(path, QStringLiteral("folder"));
            Walk(root, path, tree);
        } else {
            QFile file(dir.filePath(name));
            const bool read = file.open(QIODevice::ReadOnly);
            // Contents are read as Latin-1, so each byte maps to one character and binary files
            // still compare byte for byte.
            tree->insert(path, read ? QStringLiteral("file: ") + QString::fromLatin1(file.readAll())
                                    : QStringLiteral("unreadable"));
        }
    }
}

}  // namespace

QMap<QString, QString> FolderTree::Of(const QString& folder)
{
    QMap<QString, QString> tree;
    Walk(folder, QString(), &tree);
    return tree;
}

bool FolderTree::Copy(const QString& from, const QString& to)
{
    // mkpath also succeeds when `to` already exists.
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    const QStringList names =
        source.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QFileInfo info(source.filePath(name));
        const QString target = QDir(to).filePath(name);
        bool copied = false;
        // As in Walk, links come before folders, so a link to a folder is copied as a link and not
        // gone into.
        if (info.isSymLink()) {
            copied = QFile::link(LinkText(info.filePath()), target);
        } else if (info.isDir()) {
            copied = Copy(info.filePath(), target);
        } else {
            copied = QFile::copy(info.filePath(), target);
        }
        // Stops at the first failure and leaves what was copied so far in place.
        if (!copied)
            return false;
    }
    return true;
}
