#pragma once
// The main window as the GUI tests build it: scripted dialogs, a renderer
// probe that finds nothing, and an exit that is recorded instead of taken.

#include "app/BatchGUI.h"
#include "support/FakeDialogs.h"

#include <QList>

namespace quillery {

struct TestWindow {
    FakeDialogs dialogs;
    BatchGUI gui{dialogs, [](const QString &) { return false; }};
    QList<int> exits; // statuses passed to exitProcess, in order

    TestWindow()
    {
        gui.exitProcess = [this](int status) { exits.append(status); };
    }
};

} // namespace quillery
