#pragma once

#include <QString>

// How the program names itself in its About box and splash.
class ProgramVersion {
public:
    // "Quorvia"
    static QString Title();
    // "Version " and the major, minor and revision numbers of the project's version.
    static QString Text();
};
