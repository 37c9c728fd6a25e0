// The rule the interpreter test judges the reader by: which argument lists
// the renderer cannot tell apart.
#include "SameWords.h"

#include <QTest>

using namespace quillery;

// Each row pairs two renderer argument lists, with words split on '|', and says whether
// wordsDifference must find them indistinguishable. The rows expect option order, flag letter case
// and a leading zero in the -n value to be ignored. The -s frame value, the camera value, the
// program, the scene and the renderer type must match exactly.
class SameWordsTest : public QObject {
    Q_OBJECT

private slots:
    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // Words are separated by '|' in the rows.
        const QString base = QStringLiteral("R|-r|file|-n|4|-cam|c|s.mb");
        QTest::newRow("identical") << base << base << true;
        QTest::newRow("options reordered") << base << QStringLiteral("R|-r|file|-cam|c|-n|4|s.mb") << true;
        QTest::newRow("flag case") << base << QStringLiteral("R|-R|file|-N|4|-CAM|c|s.mb") << true;
        QTest::newRow("number with a leading zero")
            << base << QStringLiteral("R|-r|file|-n|04|-cam|c|s.mb") << true;
        QTest::newRow("frames are text")
            << QStringLiteral("R|-r|file|-s|1|s.mb") << QStringLiteral("R|-r|file|-s|01|s.mb") << false;
        QTest::newRow("camera value case") << base << QStringLiteral("R|-r|file|-n|4|-cam|C|s.mb") << false;
        QTest::newRow("program") << base << QStringLiteral("r|-r|file|-n|4|-cam|c|s.mb") << false;
        QTest::newRow("scene") << base << QStringLiteral("R|-r|file|-n|4|-cam|c|S.mb") << false;
        QTest::newRow("renderer type") << base << QStringLiteral("R|-r|mr|-n|4|-cam|c|s.mb") << false;
        QTest::newRow("stray word") << base << QStringLiteral("R|-r|file|x|-n|4|-cam|c|s.mb") << false;
        QTest::newRow("option twice") << base << QStringLiteral("R|-r|file|-n|4|-n|4|-cam|c|s.mb") << false;
        QTest::newRow("camera's second word")
            << QStringLiteral("R|-r|file|-cam|a|b|s.mb") << QStringLiteral("R|-r|file|-cam|a|s.mb") << false;
        // An empty word after -cam still counts as a word, so dropping it changes the list.
        QTest::newRow("empty value") << QStringLiteral("R|-r|file|-cam||s.mb")
                                     << QStringLiteral("R|-r|file|-cam|s.mb") << false;
        QTest::newRow("program alone") << QStringLiteral("shutdown") << QStringLiteral("shutdown") << true;
        QTest::newRow("one word more")
            << QStringLiteral("shutdown") << QStringLiteral("shutdown|-l") << false;
    }

    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // An empty difference means the words match; any other text is shown as the failure
        // message.
        const QString difference = wordsDifference(a.split(u'|'), b.split(u'|'));
        QVERIFY2(difference.isEmpty() == same, qPrintable(difference));
        // The arguments are swapped and the verdict must not change, so the comparison is checked
        // in both directions.
        QCOMPARE(wordsDifference(b.split(u'|'), a.split(u'|')).isEmpty(), same);
    }
};

QTEST_APPLESS_MAIN(SameWordsTest)
#include "same_words_test.moc"
