#pragma once
// The four Overrides submenus: what the window keeps of each, and the table
// they are built from. Each row ties an option's choices in script/Overrides.h
// to the field of RenderOptions its items store into, so a new choice is one
// row there and nothing here.

#include "script/JobData.h"

#include <QList>

#include <array>
#include <cstddef>
#include <span>
#include <tuple>

class QAction;
class QActionGroup;
class QMenu;

namespace quillery {

// The four options the Overrides menu sets, in menu order.
enum class OverrideOption { FType, Res, VFlag, NFlag };
inline constexpr std::size_t overrideOptionCount = 4;

// One submenu as the window holds it.
struct OverrideMenu {
    QMenu *menu = nullptr;
    QActionGroup *group = nullptr;
    QList<QAction *> items; // in menu order, "No override" first
};

// The window's submenus, indexed by their option.
using OverrideMenus = std::array<OverrideMenu, overrideOptionCount>;

// One submenu as it is built: its object names and text, its choices and the
// option its items store their values into.
template <typename Value, typename Field>
struct OverrideSubmenu {
    OverrideOption option;
    const char *menuField;
    const char *menuText; // with its mnemonic marked by '&'
    const char *groupField;
    std::span<const OverrideChoice<Value>> choices;
    Field RenderOptions::*field;
};

inline constexpr std::tuple overrideSubmenus{
    OverrideSubmenu<QLatin1StringView, QString>{OverrideOption::FType, "overMenuFType", "&File Type",
                                                "fTypeGroup", fileTypeChoices, &RenderOptions::fType},
    OverrideSubmenu<int, int>{OverrideOption::Res, "overMenuRes", "&Resolution", "resGroup",
                              resolutionChoices, &RenderOptions::res},
    OverrideSubmenu<int, int>{OverrideOption::VFlag, "overMenuVFlag", "&Verbosity Level", "vFlagGroup",
                              verbosityChoices, &RenderOptions::vFlag},
    OverrideSubmenu<int, int>{OverrideOption::NFlag, "overMenuNFlag", "Specify Cores", "nFlagGroup",
                              coresChoices, &RenderOptions::nFlag},
};
static_assert(std::tuple_size_v<decltype(overrideSubmenus)> == overrideOptionCount);

// Calls `visit` with each row of overrideSubmenus, in menu order.
template <typename Visit>
void forEachOverrideSubmenu(Visit &&visit)
{
    std::apply([&visit](const auto &...submenu) { (visit(submenu), ...); }, overrideSubmenus);
}

} // namespace quillery
