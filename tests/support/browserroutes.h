#pragma once

#include "shell/routes.h"

#include <QString>

// The program's routes, beside a program browser whose right edge and selection the test sets.
class BrowserRoutes : public Routes {
public:
    using Routes::Routes;
    int BrowserRightEdge() const override { return edge; }
    QString BrowserFolder() const override { return folder; }
    QString BrowserSelectedFileName() const override { return file; }
    int edge = 0;
    QString folder;
    QString file;
};
