#pragma once

#include "platform/textfile.h"
#include "shell/transferquestion.h"

#include <QList>

#include <QString>

class AppContext;
class CommandRoutes;
class ProgramCommands;
class StagedProgram;

// The main window's commands that move a program or its data between the computer and the board:
// they choose the program, ask, put the link on-line and hand the work to the transfer window,
// the data-range dialog or the progress window's jobs, with the background poll held off, and
// end with the closing steps. `withDialog` false: on the current program (an existing project
// file, or the command does nothing).
class TransferCommands {
public:
    TransferCommands(AppContext& context, CommandRoutes& routes, ProgramCommands& program);

    void DownloadProgram(bool withDialog);
    // Mode 1 download, 2 upload; for a PLS program the PLS download or upload.
    void TransferBoardData(int mode, bool withDialog);
    void DownloadDataFile();
    void UploadProgram();
    // With the dialog: File > Download to PLS and File > Upload from PLS, which take only a
    // program for a PLS board.
    void DownloadToPLS(bool withDialog);
    void UploadFromPLS(bool withDialog);

    // The data file chosen last, for the run.
    QString mLastDataFile;

private:
    void PLSDownload();
    // `staged`: the upload's program, made under the name of one already on disk.
    void PLSUpload(StagedProgram* staged = nullptr);
    // The upload's files take the staged program's place, with one box under `title` when they
    // cannot; true once the program is in place.
    // False after a box has said what became of the program. `note`: where the text of old files
    // that stayed goes; null: it gets a box of its own.
    bool Place(StagedProgram& staged, const QString& title, const QList<FileContent>& files, QString* note = nullptr);
    // The current program after an upload: the new one once in place, else the old one.
    void GoOnWith(const StagedProgram* staged);
    bool Confirm(TransferQuestion::Kind kind);
    void RunJob(int mode);
    // The File-menu PLS commands refuse a program for any other board, with a box under `title`.
    bool RefuseNonPLS(const QString& title);
    void WritePLSFiles(StagedProgram* staged);

    AppContext& ctx_;
    CommandRoutes& routes_;
    ProgramCommands& program_;
};
