/*
 * Keeps the on-disk journal of a set replace or move, so that a step cut short can be finished or
 * undone later. A new journal is built by the constructor and the Add calls, then Write or Mark
 * writes it to a hidden temporary file that is renamed onto the journal path. A journal found on
 * disk goes through Read, ReadPlainFile, Resolve, the three entry readers and CheckWhole, and each
 * name is checked against the FileScope. The step methods look at the disk before each action, so
 * any of them can run again after a kill; the text methods describe what ended where.
 */
#include "platform/filejournal.h"

#include "platform/filescope.h"
#include "platform/filesteps.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Resolve accepts only this exact first line; any other header makes the journal Damaged.
const QByteArray kHeader = "quorvia-file-set 2";
const QByteArray kForward = "forward";
const QByteArray kBack = "back";
const QByteArray kNone = "-";
// 1 << 20 is 1048576 bytes. ReadPlainFile reads one byte more, so Resolve can tell a file that is
// too long from one that fits.
constexpr qint64 kMaxJournalBytes = 1 << 20;  // far more than any set of ours
// The number of hidden names WriteAs tries when a name it picked already exists.
constexpr int kNameAttempts = 100;

// Converts to local file-name bytes, then percent-encodes them: only letters, digits and -._~ stay
// as they are. A field therefore never holds the space or line end that separate fields and lines;
// "a b.kpf" becomes "a%20b.kpf".
QByteArray Encoded(const QString& name)
{
    return QFile::encodeName(name).toPercentEncoding();
}

// A field of a journal line: percent-encoded bytes, nothing else. False: not one.
bool Decoded(const QByteArray& field, QString* name)
{
    // These are exactly the characters Encoded can produce, plus '%'. An empty field, or one that
    // decodes to an empty name, is refused too.
    static const QByteArray allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%";
    if (field.isEmpty())
        return false;
    for (const char c : field) {
        if (!allowed.contains(c))
            return false;
    }
    *name = QFile::decodeName(QByteArray::fromPercentEncoding(field));
    return !name->isEmpty();
}

QByteArray InFolder(const QByteArray& folder, const QString& name)
{
    return folder + '/' + QFile::encodeName(name);
}

QString AsText(const QByteArray& path)
{
    return QFile::decodeName(path);
}

bool IsLink(const QByteArray& path)
{
    struct stat entry {};
    // lstat looks at the entry itself, so a link is reported as a link and not as what it leads
    // to.
    return ::lstat(path.constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

// Absent, or a plain file (not a link to one).
bool NoneOrPlainFile(const QByteArray& path)
{
    struct stat entry {};
    // Any lstat failure, not only a missing entry, counts as absent.
    return ::lstat(path.constData(), &entry) != 0 || S_ISREG(entry.st_mode);
}

// What a removal may unlink: a plain file or a link, never a folder.
bool NoneOrUnlinkable(const QByteArray& path)
{
    struct stat entry {};
    return ::lstat(path.constData(), &entry) != 0 || S_ISREG(entry.st_mode) || S_ISLNK(entry.st_mode);
}

// A plain file read whole, never through a link; `Usable` when it was.
FileJournal::Use ReadPlainFile(const QByteArray& path, QByteArray* bytes, int* number)
{
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0) {
        *number = errno;
        return FileJournal::Use::Unreadable;
    }
    if (!S_ISREG(entry.st_mode))
        return FileJournal::Use::NotAFile;
    // The entry can change after the lstat. O_NOFOLLOW turns a link put there meanwhile into
    // ELOOP, reported as NotAFile, and O_NONBLOCK keeps a FIFO put there from blocking the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *number = errno;
        return *number == ELOOP ? FileJournal::Use::NotAFile : FileJournal::Use::Unreadable;
    }
    QFile file;
    // With AutoCloseHandle, the QFile owns the descriptor once it opens; only when it fails to
    // open is the descriptor closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *number = EIO;
        return FileJournal::Use::Unreadable;
    }
    // fstat checks the file that was actually opened, which no later rename can swap.
    if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode))
        return FileJournal::Use::NotAFile;
    *bytes = file.read(kMaxJournalBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *number = TextFile::Failure(file).errorNumber;
        return FileJournal::Use::Unreadable;
    }
    return FileJournal::Use::Usable;
}

// Each list is joined with commas and left out when empty. For example, fresh {a} and old {b} give
// "Not every file could be put back. New: a. Old: b."
QString MixedTextOf(const QStringList& fresh, const QStringList& old, const QStringList& copies)
{
    QString text = QStringLiteral("Not every file could be put back.");
    if (!fresh.isEmpty())
        text += QStringLiteral(" New: ") + fresh.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!old.isEmpty())
        text += QStringLiteral(" Old: ") + old.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!copies.isEmpty())
        text += QStringLiteral(" The old copies wait beside them: ") + copies.join(QStringLiteral(", "))
                + QLatin1Char('.');
    return text;
}

// Remembers the first failure of several steps that all are tried.
void Keep(int* first)
{
    // Only the first failure is kept. A step that failed with errno still 0 is recorded as EIO, so
    // the caller still sees a failure.
    if (*first == 0)
        *first = errno ? errno : EIO;
}

}  // namespace

FileJournal::FileJournal(const QStringList& paths)
{
    // paths must not be empty. The journal lives in the first path's folder and is named after the
    // first path there whose name fits whole in a hidden name, or after the first path when none
    // fits.
    const QFileInfo first(FileScope::Clean(paths.front()));
    folder_ = QFile::encodeName(first.absolutePath());
    QString name = first.fileName();
    for (const QString& path : paths) {
        const QFileInfo file(FileScope::Clean(path));
        if (file.absolutePath() == first.absolutePath() && FileSteps::FitsWhole(file.fileName())) {
            name = file.fileName();
            break;
        }
    }
    first_ = QFile::encodeName(name);
    path_ = InFolder(folder_, FileSteps::HiddenName(name, FileSteps::NewId(), QStringLiteral("journal")));
}

void FileJournal::AddReplaced(const QString& path)
{
    const QString clean = FileScope::Clean(path);
    // Only name, target and final are set here; WriteAs writes whatever fresh, old and hadOld hold
    // by the time it runs.
    ReplacedFile file;
    file.name = FileScope::NameIn(AsText(folder_), clean);
    file.target = QFile::encodeName(clean);
    // final follows links, so the new content goes to the file a link leads to while the link
    // itself stays.
    file.final = QFile::encodeName(FileSteps::FinalPath(clean));
    replaced_.push_back(file);
}

void FileJournal::AddRemoved(const QString& path)
{
    const QString clean = FileScope::Clean(path);
    removed_.push_back({FileScope::NameIn(AsText(folder_), clean), QFile::encodeName(clean)});
}

void FileJournal::AddMove(const QString& from, const QString& to)
{
    const QString cleanFrom = FileScope::Clean(from);
    const QString cleanTo = FileScope::Clean(to);
    moves_.push_back({FileScope::NameIn(AsText(folder_), cleanFrom), FileScope::NameIn(AsText(folder_), cleanTo),
                      QFile::encodeName(cleanFrom), QFile::encodeName(cleanTo)});
}

// --- On disk ---------------------------------------------------------------------------------

bool FileJournal::Write()
{
    // Writes again with the direction last written; a new journal starts Forward.
    return WriteAs(direction_);
}

bool FileJournal::Mark(Direction direction)
{
    return WriteAs(direction);
}

bool FileJournal::WriteAs(Direction direction)
{
    // A one-file replace writes the header, "R <name> <new> <old>" with "-" for a missing old
    // copy, then forward or back. Every line ends in a line end, the last one included, as Resolve
    // requires.
    QByteArray bytes = kHeader + '\n';
    for (const ReplacedFile& file : replaced_) {
        bytes += "R " + Encoded(file.name) + ' ' + Encoded(FileSteps::NameOf(file.fresh)) + ' '
                 + (file.hadOld ? Encoded(FileSteps::NameOf(file.old)) : kNone) + '\n';
    }
    for (const RemovedFile& file : removed_)
        bytes += "D " + Encoded(file.name) + '\n';
    for (const MovedFile& move : moves_)
        bytes += "M " + Encoded(move.from) + ' ' + Encoded(move.to) + '\n';
    bytes += (direction == Direction::Forward ? kForward : kBack) + '\n';

    // Whole under a name of its own first, then renamed onto the journal's name in one step.
    QByteArray temporary;
    bool written = false;
    // Each attempt picks a new id. Only EEXIST, a name already taken, leads to another try; any
    // other failure stops at once.
    for (int attempt = 0; !written && attempt < kNameAttempts; ++attempt) {
        temporary = InFolder(folder_, FileSteps::HiddenName(QFile::decodeName(first_), FileSteps::NewId(),
                                                            QStringLiteral("new")));
        written = FileSteps::WriteNew(temporary, bytes);
        if (!written && errno != EEXIST)
            break;
    }
    // The rename replaces the journal path in one step, so a reader finds either the previous
    // journal or the new one, never part of one.
    if (!written || !FileSteps::Rename(temporary, path_)) {
        // errno is saved because the cleanup calls may change it, and the caller reads it after a
        // false result.
        const int number = errno;
        if (FileSteps::Exists(temporary))
            (void)FileSteps::Unlink(temporary);
        errno = number;
        return false;
    }
    // Syncing the folder makes the rename itself last across a crash.
    FileSteps::SyncFolder(folder_);
    // The direction changes only once the journal on disk holds it.
    direction_ = direction;
    return true;
}

bool FileJournal::Remove() const
{
    if (!FileSteps::Unlink(path_))
        return false;
    FileSteps::SyncFolder(folder_);
    return true;
}

FileJournal::Use FileJournal::Read(const FileScope& scope, const QString& name, FileJournal* journal, int* number)
{
    *number = 0;
    QString stem;
    QString id;
    QString kind;
    // The name must be a hidden journal name. Its stem is the file the journal is named after,
    // which Resolve uses to find the set.
    if (!FileSteps::HiddenParts(name, &stem, &id, &kind) || kind != QLatin1String("journal"))
        return Use::Damaged;
    journal->folder_ = QFile::encodeName(FileScope::Clean(scope.Folder()));
    journal->first_ = QFile::encodeName(stem);
    journal->path_ = InFolder(journal->folder_, name);
    QByteArray bytes;
    // number was reset above, so it holds an error only when a system call failed while reading.
    const Use read = ReadPlainFile(journal->path_, &bytes, number);
    return read == Use::Usable ? journal->Resolve(scope, bytes) : read;
}

// Every name is one of the journal's own set, each file is named once, and each hidden name is
// the hidden name of its file beside the file it stands for.
FileJournal::Use FileJournal::Resolve(const FileScope& scope, const QByteArray& bytes)
{
    // The header, one entry a line at least, the direction; nothing after it.
    if (bytes.size() > kMaxJournalBytes || !bytes.endsWith('\n'))
        return Use::Damaged;
    // Dropping the final line end before splitting turns "H\nD a\nforward\n" into the lines H, "D
    // a" and "forward"; three lines are the fewest a journal can have.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() < 3 || lines.front() != kHeader || (lines.back() != kForward && lines.back() != kBack))
        return Use::Damaged;
    direction_ = lines.back() == kForward ? Direction::Forward : Direction::Back;
    // This is the set the journal's own name belongs to; a name in no set means the journal is not
    // one of this scope's.
    set_ = scope.SetOf(QFile::decodeName(first_));
    if (set_.isEmpty())
        return Use::Foreign;
    Named named;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        // Fields are split on single spaces. Two spaces in a row give an empty field, which
        // Decoded refuses; an empty line gives kind "" and falls through to Damaged.
        const QList<QByteArray> fields = lines[i].split(' ');
        QStringList values;
        for (qsizetype f = 1; f < fields.size(); ++f) {
            QString value;
            if (!Decoded(fields[f], &value))
                return Use::Damaged;
            values << value;
        }
        const QByteArray& kind = fields.front();
        // The kind and the number of values together choose the reader, so "D a b", with two
        // values, is Damaged.
        const Use use = kind == "R" && values.size() == 3   ? ReadReplaced(scope, values, &named)
                        : kind == "D" && values.size() == 1 ? ReadRemoved(scope, values.front(), &named)
                        : kind == "M" && values.size() == 2 ? ReadMove(scope, values[0], values[1], &named)
                                                            : Use::Damaged;
        if (use != Use::Usable)
            return use;
    }
    return CheckWhole(named);
}

FileJournal::Use FileJournal::ReadReplaced(const FileScope& scope, const QStringList& values, Named* named)
{
    ReplacedFile file;
    file.name = values[0];
    // Every name must belong to the journal's own set and appear only once across all entries.
    if (scope.SetOf(file.name) != set_ || named->names.contains(file.name))
        return Use::Foreign;
    file.target = QFile::encodeName(scope.PathOf(file.name));
    file.final = QFile::encodeName(FileSteps::FinalPath(scope.PathOf(file.name)));
    // Two names that lead to the same file, such as two links to it, would swap into one place
    // twice.
    if (named->finals.contains(file.final))
        return Use::Foreign;
    // The hidden names are those of the file it leads to, in that file's folder, with one number.
    const QString finalName = FileSteps::NameOf(file.final);
    QString stem;
    QString id;
    QString kind;
    if (!FileSteps::HiddenParts(values[1], &stem, &id, &kind) || stem != FileSteps::StemOf(finalName)
        || kind != QLatin1String("new"))
        return Use::Foreign;
    file.hadOld = values[2] != QLatin1String(kNone);
    // The old copy's name is not taken as written. It must equal the hidden name of the final file
    // with the new file's id, read as hex, and kind old.
    const QString oldName = FileSteps::HiddenName(finalName, id.toULongLong(nullptr, 16), QStringLiteral("old"));
    if (file.hadOld && values[2] != oldName)
        return Use::Foreign;
    // Both hidden files sit beside final, not beside target, because final's folder is where the
    // renames happen.
    const QByteArray beside = FileSteps::FolderOf(file.final);
    file.fresh = InFolder(beside, values[1]);
    if (file.hadOld)
        file.old = InFolder(beside, values[2]);
    // A link, folder or other non-plain entry under a hidden name is refused, because later steps
    // rename and unlink these paths.
    if (!NoneOrPlainFile(file.fresh) || (file.hadOld && !NoneOrPlainFile(file.old)))
        return Use::Foreign;
    named->names.insert(file.name);
    named->finals.insert(file.final);
    replaced_.push_back(file);
    return Use::Usable;
}

FileJournal::Use FileJournal::ReadRemoved(const FileScope& scope, const QString& name, Named* named)
{
    if (scope.SetOf(name) != set_ || named->names.contains(name))
        return Use::Foreign;
    const QByteArray target = QFile::encodeName(scope.PathOf(name));
    // Finish unlinks this path, so it may be absent, a plain file or a link, but not a folder.
    if (!NoneOrUnlinkable(target))
        return Use::Foreign;
    named->names.insert(name);
    removed_.push_back({name, target});
    return Use::Usable;
}

FileJournal::Use FileJournal::ReadMove(const FileScope& scope, const QString& from, const QString& to, Named* named)
{
    const QString toSet = scope.SetOf(to);
    // A move leaves the journal's set for a different set that exists, and only where the scope
    // says from renames to.
    if (scope.SetOf(from) != set_ || toSet.isEmpty() || toSet == set_ || !scope.Renames(from, to)
        || named->names.contains(from) || named->names.contains(to))
        return Use::Foreign;
    named->names << from << to;
    // CheckWhole then requires every move to reach the same set.
    named->movedTo.insert(toSet);
    moves_.push_back({from, to, QFile::encodeName(scope.PathOf(from)), QFile::encodeName(scope.PathOf(to))});
    return Use::Usable;
}

// A replace or a move, never both; files removed only with files that replace them; a move to
// one set; and going back never removes a file that stood nowhere before through a link.
FileJournal::Use FileJournal::CheckWhole(const Named& named)
{
    // A journal that mixes moves with replaces or removals is Damaged, and so is one that holds
    // removals alone.
    if (!moves_.empty() && (!replaced_.empty() || !removed_.empty()))
        return Use::Damaged;
    if (moves_.empty() && replaced_.empty())
        return Use::Damaged;
    if (named.movedTo.size() > 1)
        return Use::Foreign;
    movedTo_ = named.movedTo.isEmpty() ? QString() : *named.movedTo.cbegin();
    for (const ReplacedFile& file : replaced_) {
        // Back would unlink final, the file such a link leads to, although nothing stood there
        // before.
        if (direction_ == Direction::Back && !file.hadOld && IsLink(file.target))
            return Use::Foreign;
    }
    return Use::Usable;
}

// --- The steps of a replace ------------------------------------------------------------------

bool FileJournal::SwapIn(const ReplacedFile& file)
{
    // Skipped when the old copy already exists, because an earlier run got this far, or when
    // nothing stands at final.
    if (file.hadOld && !FileSteps::Exists(file.old) && FileSteps::Exists(file.final)) {
        // A hard link keeps the old file at final while the copy is made, so final is not missing
        // meanwhile. EEXIST means something else holds the old name, and the swap stops.
        if (!FileSteps::Link(file.final, file.old)) {
            if (errno == EEXIST)
                return false;
            // A file system without hard links: the old file steps aside instead.
            if (!FileSteps::Rename(file.final, file.old))
                return false;
        }
    }
    // rename replaces final in one step, while the old content stays under old.
    return FileSteps::Rename(file.fresh, file.final);
}

bool FileJournal::Forward() const
{
    for (const ReplacedFile& file : replaced_) {
        // A file whose new file is gone was already swapped. The first failure stops the loop,
        // with errno from that step.
        if (FileSteps::Exists(file.fresh) && !SwapIn(file))
            return false;
    }
    return true;
}

void FileJournal::Finish(QList<FileLeft>* removedStayed, QList<FileLeft>* copiesStayed) const
{
    // The set removes duplicate folders, so each folder is synced once.
    QSet<QByteArray> folders;
    for (const ReplacedFile& file : replaced_)
        folders.insert(FileSteps::FolderOf(file.final));
    // The new names reach the disk before the old copies go.
    for (const QByteArray& folder : std::as_const(folders))
        FileSteps::SyncFolder(folder);
    // A path already gone is skipped. Failures are listed only when a list is given; a null list
    // drops them.
    const auto remove = [](const QByteArray& path, QList<FileLeft>* stayed) {
        if (FileSteps::Exists(path) && !FileSteps::Unlink(path) && stayed)
            stayed->append({QFile::decodeName(path), TextFile::SystemFailure(errno)});
    };
    for (const ReplacedFile& file : replaced_) {
        if (file.hadOld)
            remove(file.old, copiesStayed);
    }
    for (const RemovedFile& file : removed_)
        remove(file.target, removedStayed);
}

bool FileJournal::Back() const
{
    int number = 0;
    // Goes in reverse order. A failure does not stop the loop, so every other file still goes
    // back, and errno ends as the first failure.
    for (auto file = replaced_.rbegin(); file != replaced_.rend(); ++file) {
        bool restored = true;
        if (file->hadOld && FileSteps::Exists(file->old)) {
            // A copy still linked to the file in place, or the old file that stepped aside or was
            // replaced.
            restored = FileSteps::SameFile(file->old, file->final) ? FileSteps::Unlink(file->old)
                                                                    : FileSteps::Rename(file->old, file->final);
        } else if (!file->hadOld && !FileSteps::Exists(file->fresh) && FileSteps::Exists(file->final)) {
            // With no old file, no new file waiting and final present, the new file was put where
            // none stood, so it goes.
            restored = FileSteps::Unlink(file->final);
        }
        if (!restored)
            Keep(&number);
    }
    errno = number;
    return number == 0;
}

void FileJournal::DiscardFresh(QList<FileLeft>* stayed) const
{
    for (const ReplacedFile& file : replaced_) {
        if (FileSteps::Exists(file.fresh) && !FileSteps::Unlink(file.fresh) && stayed)
            stayed->append({QFile::decodeName(file.fresh), TextFile::SystemFailure(errno)});
    }
}

bool FileJournal::Waiting() const
{
    for (const ReplacedFile& file : replaced_) {
        if (FileSteps::Exists(file.fresh))
            return true;
    }
    return false;
}

// The new content is in place. An old copy goes only once no new file waits, so that a file
// whose new file and old copy are both gone while another still waits lost its new file.
bool FileJournal::Swapped(const ReplacedFile& file) const
{
    // For example, with files A and B, if A's new and old files are both gone while B's new file
    // still waits, A is not swapped and Lost reports it.
    if (FileSteps::Exists(file.fresh) || !FileSteps::Exists(file.final))
        return false;
    if (!file.hadOld)
        return true;
    // An old copy that is still the same file as final means the new file never replaced it.
    if (FileSteps::Exists(file.old))
        return !FileSteps::SameFile(file.old, file.final);
    return !Waiting();
}

bool FileJournal::Lost() const
{
    for (const ReplacedFile& file : replaced_) {
        if (!FileSteps::Exists(file.fresh) && !Swapped(file))
            return true;
    }
    return false;
}

bool FileJournal::CanGoBack() const
{
    for (const ReplacedFile& file : replaced_) {
        if (!Swapped(file))
            continue;
        // A swapped file goes back only through its old copy. Without one, Back would remove it,
        // which is refused when the target is a link.
        if (file.hadOld ? !FileSteps::Exists(file.old) : IsLink(file.target))
            return false;
    }
    return true;
}

// --- The steps of a move ---------------------------------------------------------------------

bool FileJournal::EachHasOneName() const
{
    for (const MovedFile& move : moves_) {
        // With both names present or both missing, the file cannot be counted as moved or not
        // moved.
        if (FileSteps::Exists(move.fromPath) == FileSteps::Exists(move.toPath))
            return false;
    }
    return true;
}

bool FileJournal::MovesForward() const
{
    for (const MovedFile& move : moves_) {
        // Only files still under their first name move, so moves already made are skipped. The
        // first failure stops the loop.
        if (FileSteps::Exists(move.fromPath) && !FileSteps::MoveWithoutReplacing(move.fromPath, move.toPath))
            return false;
    }
    return true;
}

bool FileJournal::MovesBack() const
{
    int number = 0;
    for (auto move = moves_.rbegin(); move != moves_.rend(); ++move) {
        // Only a file found under its new name alone goes back. As in Back, the loop goes on past
        // failures and keeps the first one.
        if (FileSteps::Exists(move->toPath) && !FileSteps::Exists(move->fromPath)
            && !FileSteps::MoveWithoutReplacing(move->toPath, move->fromPath))
            Keep(&number);
    }
    errno = number;
    return number == 0;
}

// --- Texts -----------------------------------------------------------------------------------

// A file of a set in one folder by its name; of a set across folders, or beside a file a link
// leads to, by its path.
QString FileJournal::Shown(const QByteArray& path) const
{
    // Moves are left out of this check. When every target is in the journal's folder, a path there
    // shows as its bare name, while an old copy beside a final elsewhere shows as a full path. One
    // target elsewhere makes every path full.
    bool oneFolder = true;
    for (const ReplacedFile& file : replaced_)
        oneFolder = oneFolder && FileSteps::FolderOf(file.target) == folder_;
    for (const RemovedFile& file : removed_)
        oneFolder = oneFolder && FileSteps::FolderOf(file.target) == folder_;
    if (oneFolder && FileSteps::FolderOf(path) == folder_)
        return FileSteps::NameOf(path);
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

QString FileJournal::MixedText() const
{
    QStringList fresh;
    QStringList old;
    QStringList copies;
    for (const ReplacedFile& file : replaced_) {
        // The copy text is built for every file but used only for a file that had an old one.
        const QString copy = Shown(file.old) + QStringLiteral(" (the old ") + Shown(file.target) + QLatin1Char(')');
        // Swapped means the new content is in place, with any leftover old copy listed. Not
        // swapped with final present means the old content still stands. Otherwise only the old
        // copy is left. A file with no old file that was not swapped appears in no list.
        if (Swapped(file)) {
            fresh << Shown(file.target);
            if (file.hadOld && FileSteps::Exists(file.old))
                copies << copy;
        } else if (file.hadOld && FileSteps::Exists(file.final)) {
            old << Shown(file.target);
        } else if (file.hadOld && FileSteps::Exists(file.old)) {
            copies << copy;
        }
    }
    return MixedTextOf(fresh, old, copies);
}

QString FileJournal::MovesText() const
{
    QStringList moved;
    QStringList kept;
    for (const MovedFile& move : moves_) {
        // A file counts as moved only when just its new name exists. Every other case, including
        // both names or neither, is listed under its first name as kept.
        if (FileSteps::Exists(move.toPath) && !FileSteps::Exists(move.fromPath))
            moved << Shown(move.fromPath) + QStringLiteral(" is now ") + Shown(move.toPath);
        else
            kept << Shown(move.fromPath);
    }
    QString text = QStringLiteral("Not every file could be put back.");
    if (!moved.isEmpty())
        text += QLatin1Char(' ') + moved.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!kept.isEmpty())
        text += QStringLiteral(" Kept their names: ") + kept.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}
