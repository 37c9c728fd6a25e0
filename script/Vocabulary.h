#pragma once
// The words scripts are made of, each spelt once: the writer writes them,
// the reader recognises them and the check compares by them.

#include <QStringView>

#include <array>

namespace quillery {

// The renderer a command line starts when the renderer path field is empty.
inline constexpr QStringView bareRenderer = u"Render.exe";
// The renderer choice every command line makes, right after the renderer.
inline constexpr QStringView rendererFlag = u"-r";
inline constexpr QStringView rendererChoice = u"file";

// The options a command line may carry after the renderer choice, in the
// order the writer writes them. The first four take a whole number.
enum class Option { Verbosity, Cores, Width, Height, ImageFormat, Start, End, Camera, RenderDir };

struct OptionName {
    Option option;
    QStringView flag;
    QStringView what; // in the words of a message
};

inline constexpr std::array<OptionName, 9> optionNames{{
    {Option::Verbosity, u"-mr:v", u"the verbosity"},
    {Option::Cores, u"-n", u"the number of cores"},
    {Option::Width, u"-x", u"the width"},
    {Option::Height, u"-y", u"the height"},
    {Option::ImageFormat, u"-of", u"the file type"},
    {Option::Start, u"-s", u"the start frame"},
    {Option::End, u"-e", u"the end frame"},
    {Option::Camera, u"-cam", u"the camera"},
    {Option::RenderDir, u"-rd", u"the render directory"},
}};

constexpr const OptionName &optionName(Option option) { return optionNames[std::size_t(option)]; }
constexpr QStringView flagOf(Option option) { return optionName(option).flag; }
constexpr bool takesNumber(Option option) { return option <= Option::Height; }

// The first line of a shell script.
inline constexpr QStringView shellFirstLine = u"#!/bin/bash";
// The first line of a batch script that holds a character outside ASCII: cmd
// reads the lines after it as UTF-8, whatever the console's code page was.
inline constexpr QStringView utf8CodePageLine = u"@chcp 65001 >nul";
inline constexpr QStringView utf8CodePage = u"65001";

// The lines of the completion tasks, and the pause that ends the header.
inline constexpr QStringView pauseLine = u"@pause";
inline constexpr QStringView renderingCompletedLine = u"@echo Rendering completed";
inline constexpr QStringView loggingOffLine = u"@echo Logging off";
inline constexpr QStringView shuttingDownLine = u"@echo Shutting down";
// "shutdown -l" logs off, "shutdown -s" shuts down.
inline constexpr QStringView shutdownProgram = u"shutdown";
inline constexpr QStringView logoffSwitch = u"-l";
inline constexpr QStringView shutdownSwitch = u"-s";

constexpr bool inOptionOrder()
{
    for (std::size_t i = 0; i < optionNames.size(); ++i) {
        if (optionNames[i].option != Option(i))
            return false;
    }
    return true;
}
static_assert(inOptionOrder(), "optionNames lists the options in Option order");

} // namespace quillery
