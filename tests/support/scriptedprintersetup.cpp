/*
 * Ask counts every set-up and takes the next scripted answer. On accept, it applies only the
 * orientation and copy count that the test gave.
 */
#include "tests/support/scriptedprintersetup.h"

#include "platform/programprinter.h"

#include <gtest/gtest.h>

bool ScriptedPrinterSetup::Ask(ProgramPrinter& printer)
{
    // The set-up is counted before the script is checked, so an unscripted set-up still shows in
    // Shown.
    ++shown_;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected printer set-up";
        return false;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    if (!answer.accept)
        return false;
    if (answer.orientation)
        printer.SetOrientation(*answer.orientation);
    if (answer.copies)
        printer.Device().setCopyCount(*answer.copies);
    return true;
}
