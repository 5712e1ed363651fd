#pragma once

#include "platform/textfile.h"

#include <QString>
#include <array>

// The four most recent programs, newest first, kept in "RQ5817.dat" between runs.
class RecentList {
public:
    static constexpr int kSize = 4;
    static constexpr const char* kFileName = "RQ5817.dat";

    // Entries read until four are read or the file ends; a line is read as UTF-8 when it is valid
    // UTF-8, else as Latin-1. A missing, damaged or unreadable file gives an empty or partial list,
    // never an error.
    void Load(const QString& path);
    // Four lines in UTF-8, CR LF each. An entry that needs quotes to read back whole (a comma, a
    // leading quote, blanks at either end) is quoted, with its double quotes doubled. An entry that
    // cannot read back whole (a control character, a length no path has) is written as an empty
    // line; the other entries are written all the same. A failure names every entry that could
    // not be kept, or the list's file when it could not be written.
    FileResult Save(const QString& path) const;

    // Puts `current` on top unless it already is (compared without regard to case).
    void Update(const QString& current);

    const QString& Entry(int i) const { return entries_[i]; }
    // The menu item of an entry stands only for a real path (more than four characters).
    bool ItemVisible(int i) const { return entries_[i].size() > 4; }
    QString ItemCaption(int i) const;
    bool SeparatorVisible() const;

private:
    std::array<QString, kSize> entries_;
};
