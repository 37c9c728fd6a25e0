#pragma once
// The main window as the GUI tests build it: scripted dialogs, a renderer
// probe that finds nothing, and an exit that is recorded instead of taken.

#include "app/BatchGUI.h"
#include "support/FakeDialogs.h"

#include <QAction>
#include <QList>
#include <QTest>
#include <QVariant>

namespace quillery {

struct TestWindow {
    FakeDialogs dialogs;
    BatchGUI gui{dialogs, [](const QString &) { return false; }};
    QList<int> exits; // statuses passed to exitProcess, in order

    TestWindow()
    {
        gui.exitProcess = [this](int status) { exits.append(status); };
    }

    // Shows the window as start-up does; whether it was exposed.
    bool show()
    {
        gui.prepareForShow();
        gui.show();
        return QTest::qWaitForWindowExposed(&gui);
    }

    // The same, for tests that type: whether it became the active window.
    bool showActive()
    {
        gui.prepareForShow();
        gui.show();
        return QTest::qWaitForWindowActive(&gui);
    }

    // The place of the checked item in an override submenu ("No override" is
    // 0); -1 when none is checked.
    int checkedItem(OverrideOption option) const
    {
        for (int i = 0; QAction *item = gui.overrideItem(option, i); ++i)
            if (item->isChecked())
                return i;
        return -1;
    }

    // The four override values the window holds, in menu order (the order of
    // OverrideOption).
    QVariantList overrides() const
    {
        return {gui.options.fType, gui.options.res, gui.options.vFlag, gui.options.nFlag};
    }
};

} // namespace quillery
