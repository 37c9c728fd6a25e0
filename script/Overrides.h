#pragma once
// The four global overrides, one table each: the value every radio item of
// the Overrides menu stores, its label and its object name, "No override"
// first. The menus are built from these tables and a value read from a script
// finds its item here, so a new choice is added in one place.

#include <QLatin1StringView>
#include <QStringView>

#include <array>
#include <span>

namespace quillery {

// Each option holds its own "no override" value.
inline constexpr char noFileType[] = "0";
inline constexpr int noResolution = 0;
inline constexpr int noVerbosity = -1;
inline constexpr int noCores = -1;

inline constexpr char noOverrideLabel[] = "No override";

template <typename Value>
struct OverrideChoice {
    Value value;
    const char *label;
    const char *objectName;
};

inline constexpr OverrideChoice<QLatin1StringView> fileTypeChoices[] = {
    {QLatin1StringView(noFileType), noOverrideLabel, "overMenuFTypeOff"},
    {QLatin1StringView("png"), "PNG", "overMenuFTypePNG"},
    {QLatin1StringView("tga"), "Targa", "overMenuFTypeTGA"},
    {QLatin1StringView("bmp"), "Windows Bitmap", "overMenuFTypeBMP"},
    {QLatin1StringView("tif"), "TIFF", "overMenuFTypeTIF"},
    {QLatin1StringView("jpg"), "JPEG", "overMenuFTypeJPG"},
};

// The resolution's value is its place in resXValue and resYValue.
inline constexpr OverrideChoice<int> resolutionChoices[] = {
    {noResolution, noOverrideLabel, "overMenuResOff"},
    {1, "1920 x 1080", "overMenuRes1"},
    {2, "1280 x 720", "overMenuRes2"},
    {3, "1024 x 576", "overMenuRes3"},
    {4, "640 x 360", "overMenuRes4"},
};
inline constexpr std::array resXValue{0, 1920, 1280, 1024, 640};
inline constexpr std::array resYValue{0, 1080, 720, 576, 360};

inline constexpr OverrideChoice<int> verbosityChoices[] = {
    {noVerbosity, noOverrideLabel, "overMenuVFlagOff"},
    {0, "0 - Turn off errors", "overMenuVFlag0"},
    {1, "1 - Fatal errors only", "overMenuVFlag1"},
    {2, "2 - All errors", "overMenuVFlag2"},
    {3, "3 - Warnings", "overMenuVFlag3"},
    {4, "4 - Informational message", "overMenuVFlag4"},
    {5, "5 - Progress messages", "overMenuVFlag5"},
    {6, "6 - Detailed debugging messages", "overMenuVFlag6"},
};

inline constexpr OverrideChoice<int> coresChoices[] = {
    {noCores, noOverrideLabel, "overMenuNFlagOff"},
    {1, "1", "overMenuNFlag1"},
    {2, "2", "overMenuNFlag2"},
    {3, "3", "overMenuNFlag3"},
    {4, "4", "overMenuNFlag4"},
    {5, "5", "overMenuNFlag5"},
    {6, "6", "overMenuNFlag6"},
    {7, "7", "overMenuNFlag7"},
    {8, "8", "overMenuNFlag8"},
};

// The place of the item that stores `value`; 0, "No override", when no item
// does (a value read from a script may be any word or number).
constexpr int choiceIndex(std::span<const OverrideChoice<int>> choices, int value)
{
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].value == value)
            return int(i);
    }
    return 0;
}

inline int choiceIndex(std::span<const OverrideChoice<QLatin1StringView>> choices, QStringView value)
{
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (value == choices[i].value)
            return int(i);
    }
    return 0;
}

// A resolution item, its width and its height sit at the same place.
constexpr bool valuesArePlaces(std::span<const OverrideChoice<int>> choices)
{
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].value != int(i))
            return false;
    }
    return true;
}
static_assert(std::size(resolutionChoices) == resXValue.size() && resXValue.size() == resYValue.size(),
              "every resolution item needs a width and a height");
static_assert(valuesArePlaces(resolutionChoices),
              "a resolution's value is its place in resXValue and resYValue");

} // namespace quillery
