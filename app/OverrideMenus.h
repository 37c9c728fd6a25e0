#pragma once
// The four Overrides submenus as data: each radio item stores one constant
// into one option when chosen.

#include "app/BatchGUI.h"

#include <array>
#include <span>

namespace quillery {

struct OverrideItem {
    const char *field;   // object name of the radio item
    const char *text;    // item text
    const char *handler; // name of the handler that stores the value
    const char *fType;   // value for the File Type group
    int value;           // value for the other groups
};

struct OverrideGroup {
    OverrideOption option;
    const char *menuField;
    const char *menuText; // with its mnemonic marked by '&'
    const char *groupField;
    std::span<const OverrideItem> items;
};

// The four groups in menu order.
std::span<const OverrideGroup> overrideGroups();
const OverrideGroup &overrideGroup(OverrideOption option);

// Stores the item's constant into its option of `window`.
void applyOverride(BatchGUI &window, OverrideOption option, const OverrideItem &item);

} // namespace quillery
