// The renderer command line: the three reference lines byte for byte, then
// one table row per option or cell rule; and the rule its whole numbers are
// read by.
#include "script/CommandLine.h"
#include "script/ParseInt.h"

#include <QTest>

// Registering these types lets the data tables carry them as QTest columns and lets QFETCH read
// them back.
Q_DECLARE_METATYPE(quillery::RenderOptions)
Q_DECLARE_METATYPE(quillery::ScriptFormat)
Q_DECLARE_METATYPE(quillery::ScriptMode)

using namespace quillery;

namespace {

// The path holds blanks, so the writer has to quote it for it to stay one program name.
const QString mayaExe = QStringLiteral(R"(C:\Program Files\Autodesk\Maya2011\bin\Render.exe)");

// Cells come in the table's column order: scene, camera, Start, End, render folder, then Enabled
// as "true". Any cell left out is an empty text, which the writer treats as not given.
QStringList row(const QString &scene, const QString &camera = {}, const QString &start = {},
                const QString &end = {}, const QString &renderDir = {})
{
    return {scene, camera, start, end, renderDir, QStringLiteral("true")};
}

// Every override is set. In the reference lines, res 2 becomes -x 1280 -y 720, and renderLogs adds
// a redirection to the script name followed by _<row+1>_log.txt.
RenderOptions allOverrides()
{
    RenderOptions options;
    options.renderExe = mayaExe;
    options.vFlag = 3;
    options.nFlag = 4;
    options.res = 2;
    options.fType = QStringLiteral("png");
    options.renderLogs = true;
    return options;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void referenceLines_data();
    void referenceLines();
    void options_data();
    void options();
    void escaping_data();
    void escaping();
    void parseInt32_data();
    void parseInt32();
};

void CommandLineTest::referenceLines_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<ScriptMode>("mode");
    QTest::addColumn<RenderOptions>("options");
    QTest::addColumn<QString>("expected");

    // Every cell is filled, so the line carries -s, -e, -cam and -rd in that order, ahead of the
    // quoted scene.
    const QStringList shot1 = row(QStringLiteral(R"(C:\scenes\shot1.mb)"), QStringLiteral("cam1"),
                                  QStringLiteral("1"), QStringLiteral("24"), QStringLiteral(R"(D:\out)"));
    QTest::newRow("full, every override")
        << shot1 << ScriptMode::Full << allOverrides()
        << QStringLiteral(R"("C:\Program Files\Autodesk\Maya2011\bin\Render.exe" -r file -mr:v 3 -n 4 )"
                          R"(-x 1280 -y 720 -of png -s 1 -e 24 -cam cam1 -rd "D:\out" "C:\scenes\shot1.mb")"
                          R"( > jobs.bat_1_log.txt)");
    // A test script renders only the Start frame, so End takes the Start's value: -s 1 -e 1 where
    // the full line has -e 24.
    QTest::newRow("test, every override")
        << shot1 << ScriptMode::Test << allOverrides()
        << QStringLiteral(R"("C:\Program Files\Autodesk\Maya2011\bin\Render.exe" -r file -mr:v 3 -n 4 )"
                          R"(-x 1280 -y 720 -of png -s 1 -e 1 -cam cam1 -rd "D:\out" "C:\scenes\shot1.mb")"
                          R"( > jobs.bat_1_log.txt)");
    // With defaults the line holds only -r file and the quoted scene. With Start and End both
    // empty, the mode makes no difference.
    const QString bare = QStringLiteral(R"(Render.exe -r file "C:\scenes\shot2.ma")");
    const QStringList shot2 = row(QStringLiteral(R"(C:\scenes\shot2.ma)"));
    QTest::newRow("full, no overrides") << shot2 << ScriptMode::Full << RenderOptions{} << bare;
    QTest::newRow("test, no overrides") << shot2 << ScriptMode::Test << RenderOptions{} << bare;
}

void CommandLineTest::referenceLines()
{
    QFETCH(QStringList, cells);
    QFETCH(ScriptMode, mode);
    QFETCH(RenderOptions, options);
    QFETCH(QString, expected);
    // Row index 0 is the first row, which is why the log names end in _1_log.txt.
    QCOMPARE(dataToString(cells, mode, QStringLiteral("jobs.bat"), 0, options), expected);
}

void CommandLineTest::options_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<ScriptMode>("mode");
    QTest::addColumn<RenderOptions>("options");
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<QString>("expected");

    const QString jobs = QStringLiteral("jobs.bat");
    const QStringList scene = row(QStringLiteral("s.mb"));
    RenderOptions options;

    // Empty means exactly empty; blanks are content and stay verbatim, unquoted where unquoted.
    options.renderExe = QStringLiteral("   ");
    // A renderer path of three blanks is not empty, so it is written and quoted like any other
    // path.
    QTest::newRow("blank renderer") << scene << ScriptMode::Full << options << jobs << 0
                                    << QStringLiteral(R"("   " -r file "s.mb")");
    // The blank Start and End and the camera with a blank go out unquoted, one blank each. Only
    // the render folder and the scene are quoted, so "-s   -e" holds three blanks.
    QTest::newRow("blank cells") << row(QStringLiteral(" "), QStringLiteral("my cam"), QStringLiteral(" "),
                                        QStringLiteral(" "), QStringLiteral(" "))
                                 << ScriptMode::Full << RenderOptions{} << jobs << 0
                                 << QStringLiteral(R"(Render.exe -r file -s   -e   -cam my cam -rd " " " ")");

    options = {};
    // A verbosity of 0 is still written as -mr:v 0; it is not read as "no override".
    options.vFlag = 0;
    QTest::newRow("vFlag 0 is a level") << scene << ScriptMode::Full << options << jobs << 0
                                        << QStringLiteral(R"(Render.exe -r file -mr:v 0 "s.mb")");
    options.vFlag = 9;
    options.nFlag = 8;
    QTest::newRow("vFlag 9 and nFlag 8") << scene << ScriptMode::Full << options << jobs << 0
                                         << QStringLiteral(R"(Render.exe -r file -mr:v 9 -n 8 "s.mb")");
    options = {};
    // Each res value picks a width and height pair; 4 gives 640 by 360.
    options.res = 4;
    QTest::newRow("res 4") << scene << ScriptMode::Full << options << jobs << 0
                           << QStringLiteral(R"(Render.exe -r file -x 640 -y 360 "s.mb")");
    options = {};
    options.fType = QStringLiteral("exr");
    QTest::newRow("fType exr") << scene << ScriptMode::Full << options << jobs << 0
                               << QStringLiteral(R"(Render.exe -r file -of exr "s.mb")");

    // A full script writes the End alone as -e 10. A test script writes neither flag, because its
    // End is the empty Start.
    const QStringList noStart = row(QStringLiteral("s.mb"), {}, {}, QStringLiteral("10"));
    QTest::newRow("full, empty Start") << noStart << ScriptMode::Full << RenderOptions{} << jobs << 0
                                       << QStringLiteral(R"(Render.exe -r file -e 10 "s.mb")");
    QTest::newRow("test, empty Start") << noStart << ScriptMode::Test << RenderOptions{} << jobs << 0
                                       << QStringLiteral(R"(Render.exe -r file "s.mb")");
    // In a full script an empty End drops -e. A test script still writes -e 7, copied from the
    // Start.
    const QStringList noEnd = row(QStringLiteral("s.mb"), {}, QStringLiteral("7"));
    QTest::newRow("full, empty End") << noEnd << ScriptMode::Full << RenderOptions{} << jobs << 0
                                     << QStringLiteral(R"(Render.exe -r file -s 7 "s.mb")");
    QTest::newRow("test, empty End") << noEnd << ScriptMode::Test << RenderOptions{} << jobs << 0
                                     << QStringLiteral(R"(Render.exe -r file -s 7 -e 7 "s.mb")");

    options = {};
    options.renderLogs = true;
    // The log number is the row index plus one (4 gives _5_), and the script name is used exactly
    // as given, extension included.
    QTest::newRow("logs on, row 4") << scene << ScriptMode::Full << options << QStringLiteral("x.sh") << 4
                                    << QStringLiteral(R"(Render.exe -r file "s.mb" > x.sh_5_log.txt)");
    // Index 1233 gives _1234_, with no padding or width limit on the number.
    QTest::newRow("logs on, row 1234")
        << scene << ScriptMode::Full << options << QStringLiteral("x.bat") << 1233
        << QStringLiteral(R"(Render.exe -r file "s.mb" > x.bat_1234_log.txt)");
    // With no script name there is no log name, so no redirection is written even with logs on.
    QTest::newRow("logs on, no script name") << scene << ScriptMode::Full << options << QString() << 4
                                             << QStringLiteral(R"(Render.exe -r file "s.mb")");
    QTest::newRow("logs off") << scene << ScriptMode::Full << RenderOptions{} << QStringLiteral("x.sh") << 4
                              << QStringLiteral(R"(Render.exe -r file "s.mb")");
}

void CommandLineTest::options()
{
    QFETCH(QStringList, cells);
    QFETCH(ScriptMode, mode);
    QFETCH(RenderOptions, options);
    QFETCH(QString, scriptName);
    QFETCH(int, rowIndex);
    QFETCH(QString, expected);
    QCOMPARE(dataToString(cells, mode, scriptName, rowIndex, options), expected);
}

// What cmd (batch) and bash (shell) would otherwise change: each value must
// reach the renderer exactly as the table holds it.
void CommandLineTest::escaping_data()
{
    // Every case is written as a full script for row 0; only the format, cells, options and script
    // name vary.
    QTest::addColumn<ScriptFormat>("format");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<RenderOptions>("options");
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<QString>("expected");

    const auto bat = ScriptFormat::Batch;
    const auto sh = ScriptFormat::Shell;
    const QString jobs = QStringLiteral("jobs.bat");
    // Only the render folder is set; the other cells stay empty and the scene is s.mb.
    const auto dir = [](const char *renderDir) {
        return row(QStringLiteral("s.mb"), {}, {}, {}, QString::fromUtf8(renderDir));
    };

    // A backslash just before the closing quote is doubled. Otherwise the C runtime would read \"
    // as a literal quote and the argument would run on.
    QTest::newRow("bat drive root") << bat << dir(R"(D:\)") << RenderOptions{} << jobs
                                    << R"(Render.exe -r file -rd "D:\\" "s.mb")";
    // Both trailing backslashes are doubled, giving four. The C runtime turns 2n backslashes
    // before a quote back into n.
    QTest::newRow("bat two trailing backslashes") << bat << dir(R"(D:\a\\)") << RenderOptions{} << jobs
                                                  << R"(Render.exe -r file -rd "D:\a\\\\" "s.mb")";
    // Backslashes not followed by a quote, including the leading pair, pass through unchanged.
    QTest::newRow("bat inner backslashes kept") << bat << dir(R"(\\srv\x y)") << RenderOptions{} << jobs
                                                << R"(Render.exe -r file -rd "\\srv\x y" "s.mb")";
    // Every '%' is doubled in every cell, quoted or not, because cmd expands % even inside quotes
    // and turns %% back into one %.
    QTest::newRow("bat percent everywhere")
        << bat << row(QStringLiteral("100%.mb"), QStringLiteral("c%1%"), QStringLiteral("%%"))
        << RenderOptions{} << jobs << R"(Render.exe -r file -s %%%% -cam c%%1%% "100%%.mb")";
    QTest::newRow("sh drive root") << sh << dir(R"(D:\)") << RenderOptions{} << jobs
                                   << R"(Render.exe -r file -rd "D:\\" "s.mb")";
    QTest::newRow("sh plain backslashes kept") << sh << dir(R"(D:\out\a b)") << RenderOptions{} << jobs
                                               << R"(Render.exe -r file -rd "D:\out\a b" "s.mb")";
    // Inside double quotes bash gives meaning to $, ` and ", so each one gets a backslash in
    // front.
    QTest::newRow("sh dollar, backquote, quote") << sh << dir(R"($HOME`id`"x")") << RenderOptions{} << jobs
                                                 << R"(Render.exe -r file -rd "\$HOME\`id\`\"x\"" "s.mb")";
    QTest::newRow("sh backslash before a special") << sh << dir(R"(a\$b\\c\"d)") << RenderOptions{} << jobs
                                                   << R"(Render.exe -r file -rd "a\\\$b\\\c\\\"d" "s.mb")";
    // '%' means nothing to bash and is left as it is.
    QTest::newRow("sh percent untouched")
        << sh << dir("50%") << RenderOptions{} << jobs << R"(Render.exe -r file -rd "50%" "s.mb")";

    RenderOptions options;
    // The renderer path follows the same rules as the cells: its % is doubled and its trailing
    // backslash is doubled before the closing quote.
    options.renderExe = QStringLiteral(R"(C:\my-render\100%\)");
    QTest::newRow("bat renderer path") << bat << row(QStringLiteral("s.mb")) << options << jobs
                                       << R"("C:\my-render\100%%\\" -r file "s.mb")";
    options.renderExe = QStringLiteral(R"(/opt/$maya/Render)");
    QTest::newRow("sh renderer path")
        << sh << row(QStringLiteral("s.mb")) << options << jobs << R"("/opt/\$maya/Render" -r file "s.mb")";

    options = {};
    options.renderLogs = true;
    // A blank would split the redirection target, so the log name is quoted.
    QTest::newRow("bat log name with a blank")
        << bat << row(QStringLiteral("s.mb")) << options << QStringLiteral("my jobs.bat")
        << R"(Render.exe -r file "s.mb" > "my jobs.bat_1_log.txt")";
    // '&' outside quotes would end the command in cmd, so the name is quoted and its '%' is also
    // doubled.
    QTest::newRow("bat log name with & and %")
        << bat << row(QStringLiteral("s.mb")) << options << QStringLiteral("a&b%.bat")
        << R"(Render.exe -r file "s.mb" > "a&b%%.bat_1_log.txt")";
    // A '%' alone only needs doubling, so the name stays unquoted.
    QTest::newRow("bat log name with % only stays bare")
        << bat << row(QStringLiteral("s.mb")) << options << QStringLiteral("100%.bat")
        << R"(Render.exe -r file "s.mb" > 100%%.bat_1_log.txt)";
    QTest::newRow("sh log name with $ and blank")
        << sh << row(QStringLiteral("s.mb")) << options << QStringLiteral("$my jobs.sh")
        << R"(Render.exe -r file "s.mb" > "\$my jobs.sh_1_log.txt")";
    // The trailing backslash of the name is followed by _1_log.txt, not by the quote, so neither
    // format doubles it.
    QTest::newRow("sh log name ending with a backslash")
        << sh << row(QStringLiteral("s.mb")) << options << QStringLiteral("a b\\")
        << R"(Render.exe -r file "s.mb" > "a b\_1_log.txt")";
    QTest::newRow("bat log name ending with a backslash")
        << bat << row(QStringLiteral("s.mb")) << options << QStringLiteral("a b\\")
        << R"(Render.exe -r file "s.mb" > "a b\_1_log.txt")";
    QTest::newRow("sh plain log name stays bare")
        << sh << row(QStringLiteral("s.mb")) << options << QStringLiteral("jobs.sh")
        << R"(Render.exe -r file "s.mb" > jobs.sh_1_log.txt)";
    // The file type follows the batch '%' rule as well.
    options.fType = QStringLiteral("p%g");
    QTest::newRow("bat file type percent") << bat << row(QStringLiteral("s.mb")) << options << jobs
                                           << R"(Render.exe -r file -of p%%g "s.mb" > jobs.bat_1_log.txt)";
}

void CommandLineTest::escaping()
{
    QFETCH(ScriptFormat, format);
    QFETCH(QStringList, cells);
    QFETCH(RenderOptions, options);
    QFETCH(QString, scriptName);
    QFETCH(QString, expected);
    QCOMPARE(dataToString(cells, ScriptMode::Full, scriptName, 0, options, format), expected);
}

// A valid number is an optional minus followed by ASCII digits only, within the 32-bit int range;
// leading zeros are accepted.
void CommandLineTest::parseInt32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("negative") << "-42" << true << -42;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // The value is built from a long long because 2147483648 does not fit in int, so it cannot be
    // negated as an int literal.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("max + 1") << "2147483648" << false << 0;
    QTest::newRow("min - 1") << "-2147483649" << false << 0;
    QTest::newRow("huge") << "99999999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("minus only") << "-" << false << 0;
    // A plus sign, blanks on either side, a lone or doubled minus and an empty text are all
    // rejected instead of being trimmed or read in part.
    QTest::newRow("plus sign") << "+5" << false << 0;
    QTest::newRow("leading blank") << " 5" << false << 0;
    QTest::newRow("trailing blank") << "5 " << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("double minus") << "--1" << false << 0;
    // This character is a digit to Unicode, yet it is rejected: only '0' to '9' count.
    QTest::newRow("non-ASCII digit") << QString(QChar(0x0663)) << false << 0;
}

void CommandLineTest::parseInt32()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // The namespace qualification is needed because inside this member function, the slot named
    // parseInt32 would hide the free function.
    const std::optional<int> parsed = quillery::parseInt32(text);
    QCOMPARE(parsed.has_value(), valid);
    // The value is compared only for valid texts; failed cases carry a 0 that is never checked.
    if (valid)
        QCOMPARE(*parsed, value);
}

// The tests create no widgets, so no QApplication is started.
QTEST_APPLESS_MAIN(CommandLineTest)

#include "command_line_test.moc"
