#pragma once

#include <QString>

// What the status table's grid editing needs of its window. Every member does nothing by default.
class StatusEditHost {
public:
    virtual ~StatusEditHost() = default;

    virtual void FocusGrid() {}
    // The default button takes the focus: the user leaves the grid.
    virtual void FocusDefault() {}
    // The "Auto Increment Address" switch.
    virtual bool AutoIncrement() const { return false; }
    // The NicName or Description of a committed address, for the name column.
    virtual QString Nicname(const QString& address) { (void)address; return {}; }
};
