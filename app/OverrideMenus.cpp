/*
 * Builds the Overrides submenus as OverrideGroup rows, turning each choice list into items whose
 * values are held in QVariant, and writes a chosen value into the matching field of the window.
 */
#include "app/OverrideMenus.h"

#include "script/Overrides.h"

#include <span>

namespace quillery {

namespace {

// A text choice is stored as a QString, which applyOverride reads back with toString.
QVariant itemValue(const char *value)
{
    return QString::fromLatin1(value);
}

QVariant itemValue(int value)
{
    return value;
}

// Items keep the order of their choice list, so the menu shows them in that order.
template <typename Value>
QList<OverrideItem> itemsOf(std::span<const OverrideChoice<Value>> choices)
{
    QList<OverrideItem> items;
    for (const OverrideChoice<Value> &choice : choices)
        items.append({itemValue(choice.value), choice.objectName, choice.label});
    return items;
}

} // namespace

const QList<OverrideGroup> &overrideGroups()
{
    // Built on the first call and kept for the run; the rows follow OverrideOption order.
    static const QList<OverrideGroup> groups{
        {OverrideOption::FType, "overMenuFType", "&File Type", "fTypeGroup",
         itemsOf<const char *>(fileTypeChoices)},
        {OverrideOption::Res, "overMenuRes", "&Resolution", "resGroup", itemsOf<int>(resolutionChoices)},
        {OverrideOption::VFlag, "overMenuVFlag", "&Verbosity Level", "vFlagGroup",
         itemsOf<int>(verbosityChoices)},
        {OverrideOption::NFlag, "overMenuNFlag", "Specify Cores", "nFlagGroup", itemsOf<int>(coresChoices)},
    };
    return groups;
}

// The variant is converted to the field's type: toString for the file type, toInt for the other
// three.
void applyOverride(BatchGUI &window, OverrideOption option, const QVariant &value)
{
    switch (option) {
    case OverrideOption::FType: window.fType = value.toString(); break;
    case OverrideOption::Res: window.res = value.toInt(); break;
    case OverrideOption::VFlag: window.vFlag = value.toInt(); break;
    case OverrideOption::NFlag: window.nFlag = value.toInt(); break;
    }
}

} // namespace quillery
