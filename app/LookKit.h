#pragma once

#include <QString>

class QWidget;

namespace quillery {

enum class Look { Vellmoor, SystemDefault };

// The two looks of the Theme menu. A look is given to one window tree at a
// time, never to the whole application, so dialogs that are open keep theirs.
class LookKit {
public:
    // Makes `look` the current look for windows refreshed from now on. The Vellmoor
    // look is configured by ":/Default.theme"; returns false (and changes nothing)
    // when the theme cannot be loaded or parsed.
    static bool makeCurrent(Look look);
    // The same, with the Vellmoor look read from `themePath`.
    static bool makeCurrent(Look look, const QString &themePath);
    // `panel` paints itself in colours its owner has just set on it (a black
    // background, say). Each refresh gives it those colours back and, in the
    // Vellmoor look, the theme's "Panel." colours for the widgets on it.
    static void keepPanelColours(QWidget *panel);
    // SystemDefault until a makeCurrent call succeeds.
    static Look current();
    // Gives `window`, every widget inside it and the pop-up menus of its menu bar the
    // current look. Dialogs and other windows it owns keep the look they have.
    // The look owns the window's palette and its widgets' style: what was set there
    // before is replaced.
    static void updateComponentTree(QWidget *window);
};

} // namespace quillery
