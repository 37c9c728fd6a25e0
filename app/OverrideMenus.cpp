#include "app/OverrideMenus.h"

namespace quillery {

namespace {

constexpr OverrideItem fTypeItemTable[] = {
    {"overMenuFTypeOff", "No override", "ListenerOverFTypeOff", "0", 0},
    {"overMenuFTypePNG", "PNG", "ListenerOverFTypePNG", "png", 0},
    {"overMenuFTypeTGA", "Targa", "ListenerOverFTypeTGA", "tga", 0},
    {"overMenuFTypeBMP", "Windows Bitmap", "ListenerOverFTypeBMP", "bmp", 0},
    {"overMenuFTypeTIF", "TIFF", "ListenerOverFTypeTIF", "tif", 0},
    {"overMenuFTypeJPG", "JPEG", "ListenerOverFTypeJPG", "jpg", 0},
};

constexpr OverrideItem resItemTable[] = {
    {"overMenuResOff", "No override", "ListenerOverResOff", nullptr, 0},
    {"overMenuRes1", "1920 x 1080", "ListenerOverRes1", nullptr, 1},
    {"overMenuRes2", "1280 x 720", "ListenerOverRes2", nullptr, 2},
    {"overMenuRes3", "1024 x 576", "ListenerOverRes3", nullptr, 3},
    {"overMenuRes4", "640 x 360", "ListenerOverRes4", nullptr, 4},
};

constexpr OverrideItem vFlagItemTable[] = {
    {"overMenuVFlagOff", "No override", "ListenerMrVFlagOff", nullptr, -1},
    {"overMenuVFlag0", "0 - Turn off errors", "ListenerMrVFlag0", nullptr, 0},
    {"overMenuVFlag1", "1 - Fatal errors only", "ListenerMrVFlag1", nullptr, 1},
    {"overMenuVFlag2", "2 - All errors", "ListenerMrVFlag2", nullptr, 2},
    {"overMenuVFlag3", "3 - Warnings", "ListenerMrVFlag3", nullptr, 3},
    {"overMenuVFlag4", "4 - Informational message", "ListenerMrVFlag4", nullptr, 4},
    {"overMenuVFlag5", "5 - Progress messages", "ListenerMrVFlag5", nullptr, 5},
    {"overMenuVFlag6", "6 - Detailed debugging messages", "ListenerMrVFlag6", nullptr, 6},
};

constexpr OverrideItem nFlagItemTable[] = {
    {"overMenuNFlagOff", "No override", "ListenerMrNFlagOff", nullptr, -1},
    {"overMenuNFlag1", "1", "ListenerMrNFlag1", nullptr, 1},
    {"overMenuNFlag2", "2", "ListenerMrNFlag2", nullptr, 2},
    {"overMenuNFlag3", "3", "ListenerMrNFlag3", nullptr, 3},
    {"overMenuNFlag4", "4", "ListenerMrNFlag4", nullptr, 4},
    {"overMenuNFlag5", "5", "ListenerMrNFlag5", nullptr, 5},
    {"overMenuNFlag6", "6", "ListenerMrNFlag6", nullptr, 6},
    {"overMenuNFlag7", "7", "ListenerMrNFlag7", nullptr, 7},
    {"overMenuNFlag8", "8", "ListenerMrNFlag8", nullptr, 8},
};

constexpr OverrideGroup groupTable[] = {
    {OverrideOption::FType, "overMenuFType", "&File Type", "fTypeGroup", fTypeItemTable},
    {OverrideOption::Res, "overMenuRes", "&Resolution", "resGroup", resItemTable},
    {OverrideOption::VFlag, "overMenuVFlag", "&Verbosity Level", "vFlagGroup", vFlagItemTable},
    {OverrideOption::NFlag, "overMenuNFlag", "Specify Cores", "nFlagGroup", nFlagItemTable},
};

} // namespace

std::span<const OverrideGroup> overrideGroups()
{
    return groupTable;
}

const OverrideGroup &overrideGroup(OverrideOption option)
{
    return groupTable[static_cast<int>(option)];
}

void applyOverride(BatchGUI &window, OverrideOption option, const OverrideItem &item)
{
    switch (option) {
    case OverrideOption::FType: window.fType = QString::fromLatin1(item.fType); break;
    case OverrideOption::Res: window.res = item.value; break;
    case OverrideOption::VFlag: window.vFlag = item.value; break;
    case OverrideOption::NFlag: window.nFlag = item.value; break;
    }
}

} // namespace quillery
