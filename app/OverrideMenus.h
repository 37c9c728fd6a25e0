#pragma once
// The four Overrides submenus, built from the option tables of the core: each
// radio item carries its value and stores it into its option when chosen.

#include "app/BatchGUI.h"

#include <QList>
#include <QVariant>

namespace quillery {

struct OverrideItem {
    QVariant value;         // QString for the File Type group, int for the others
    const char *objectName;
    const char *label;
};

struct OverrideGroup {
    OverrideOption option;
    const char *menuField;
    const char *menuText; // with its mnemonic marked by '&'
    const char *groupField;
    QList<OverrideItem> items; // in menu order, "No override" first
};

// The four groups in menu order.
const QList<OverrideGroup> &overrideGroups();

// Stores an item's value into its option of `window`.
void applyOverride(BatchGUI &window, OverrideOption option, const QVariant &value);

} // namespace quillery
