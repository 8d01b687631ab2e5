/*
 * Compares the windows-1251 conversions and the line writer with expected bytes spelled out by
 * hand. The rows for encoding go through both encoders, the one taking a QString and the one
 * taking UTF-8, so the two must agree; further rows give the UTF-8 encoder mixed line ends and
 * malformed sequences. The writer runs in temporary folders, where the tests read the file back
 * and look at what a success or a failure leaves on the disk.
 */
#include "core/platform/windows1251.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The marker returned for a failed open keeps a missing file apart from an empty one: the "no
// lines" row expects empty bytes, which a writer that made no file must not satisfy.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Has to return void, because QVERIFY and QCOMPARE leave the function with a bare return. The file
// is flushed and closed when f goes out of scope.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

}

class TestWindows1251 : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void encodeUtf8LinesMakesLineEndsCrLf_data();
    void encodeUtf8LinesMakesLineEndsCrLf();
    void decode_data();
    void decode();
    void writesLinesWithCrLf_data();
    void writesLinesWithCrLf();
    void replacesLongerFile();
    void failsOnUnwritablePath_data();
    void failsOnUnwritablePath();
    void failedWriteKeepsOlderFile();
};

void TestWindows1251::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("Scale 1: a+b=<c>; \"q\" & 'r'\t~")
                           << QByteArray("Scale 1: a+b=<c>; \"q\" & 'r'\t~");
    QTest::newRow("cyrillic") << QStringLiteral("Привет, Мир") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xCC\xE8\xF0");
    QTest::newRow("cyrillic alphabet ends") << QStringLiteral("АаЯяЖж") << QByteArray("\xC0\xE0\xDF\xFF\xC6\xE6");
    QTest::newRow("yo") << QStringLiteral("Ёлка ёж") << QByteArray("\xA8\xEB\xEA\xE0 \xB8\xE6");
    // The literal is split because a hex escape takes in every hex digit that follows, so the 5
    // would become part of the escape.
    QTest::newRow("numero sign") << QStringLiteral("№5") << QByteArray("\xB9" "5");
    QTest::newRow("euro and quotes are in the code page") << QStringLiteral("€ «»—")
                                                         << QByteArray("\x88 \xAB\xBB\x97");
    QTest::newRow("check mark") << QStringLiteral("✓") << QByteArray("&#10003;");
    QTest::newRow("cjk between cyrillic") << QStringLiteral("а日б") << QByteArray("\xE0&#26085;\xE1");
    QTest::newRow("latin outside the code page") << QStringLiteral("café") << QByteArray("caf&#233;");
    // The units D83D and DE00 join into U+1F600, decimal 128512, so one reference is expected and
    // not two.
    QTest::newRow("surrogate pair is one code point") << QStringLiteral("x😀y") << QByteArray("x&#128512;y");
    QTest::newRow("two strangers in a row") << QStringLiteral("✓✓") << QByteArray("&#10003;&#10003;");
    // With no partner to join, the unit is written under its own number: D83D is 55357.
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + QLatin1Char('z') << QByteArray("&#55357;z");
    // The length is passed because a QByteArray made from a plain literal would stop at the NUL.
    QTest::newRow("nul kept") << QString(QChar(0)) + QLatin1Char('a') << QByteArray("\0a", 2);

    // Longer than one conversion buffer, with references straddling its end.
    QString longText;
    // Each round adds one byte for the letter and eight for the reference, so 3000 rounds turn
    // 6000 UTF-16 units into 27000 bytes.
    QByteArray longBytes;
    for (int i = 0; i < 3000; ++i) {
        longText += QStringLiteral("Я✓");
        longBytes += "\xDF&#10003;";
    }
    QTest::newRow("long text") << longText << longBytes;
}

void TestWindows1251::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1251::encode(text), bytes);
    // The same characters from UTF-8, as a transformation gives them.
    const bool loneSurrogate = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })
                               && !text.contains(QStringLiteral("😀"));
    // UTF-8 cannot carry a lone surrogate, so that row is checked through encode() alone. A pair
    // also consists of surrogate units, and the rows' one emoji is what marks it as a pair.
    if (!loneSurrogate) {
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(Windows1251::encodeUtf8Lines(utf8.constData(), utf8.size()), bytes);
    }
}

void TestWindows1251::encodeUtf8LinesMakesLineEndsCrLf_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("bytes");
    // CR LF counts as one line end, but LF CR as two, which is why an empty line appears between d
    // and e.
    QTest::newRow("every kind of line end") << QByteArray("a\r\nb\rc\nd\n\re") << QByteArray("a\r\nb\r\nc\r\nd\r\n\r\ne");
    // A CR with nothing after it must still give a full line end.
    QTest::newRow("line end last") << QByteArray("\xD0\xAF\r") << QByteArray("\xDF\r\n");
    QTest::newRow("a byte that starts nothing") << QByteArray("\xFF" "a") << QByteArray("&#65533;a");
    QTest::newRow("a sequence cut short at the end") << QByteArray("a\xD0") << QByteArray("a&#65533;");
    // Each byte of the broken sequence gives its own U+FFFD, decimal 65533, and the LF that cut it
    // short is still treated as a line end.
    QTest::newRow("a sequence cut by a line end") << QByteArray("\xE2\x9C\n") << QByteArray("&#65533;&#65533;\r\n");
    QTest::newRow("overlong nul") << QByteArray("\xC0\x80") << QByteArray("&#65533;&#65533;");
    // These three bytes would spell U+D800, which UTF-8 forbids, so they count as three bad bytes.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("&#65533;&#65533;&#65533;");
}

void TestWindows1251::encodeUtf8LinesMakesLineEndsCrLf()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1251::encodeUtf8Lines(utf8.constData(), utf8.size()), bytes);
}

void TestWindows1251::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("cyrillic, yo and numero") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \xB9" "1")
                                             << QStringLiteral("Привет Ёё №1");
    // Decoding does not undo what encoding does to characters outside the code page, so the two
    // are no round trip for such text.
    QTest::newRow("references stay text") << QByteArray("&#10003;") << QStringLiteral("&#10003;");
    // 0x98 has no character in windows-1251 and becomes U+FFFD.
    QTest::newRow("undefined byte") << QByteArray("a\x98" "b") << QStringLiteral("a\uFFFDb");
    QTest::newRow("crlf kept") << QByteArray("\xE0\r\n\xE1") << QStringLiteral("а\r\nб");
}

void TestWindows1251::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Windows1251::decode(bytes), text);
}

void TestWindows1251::writesLinesWithCrLf_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    // Line ends close lines and do not separate them: no lines give an empty file, while one empty
    // line gives a single CR LF.
    QTest::newRow("no lines") << QStringList() << QByteArray();
    QTest::newRow("one empty line") << QStringList{QString()} << QByteArray("\r\n");
    QTest::newRow("errors") << QStringList{QStringLiteral("Ошибка в строке 3"), QStringLiteral("Шкала «✓» не найдена")}
                            << QByteArray("\xCE\xF8\xE8\xE1\xEA\xE0 \xE2 \xF1\xF2\xF0\xEE\xEA\xE5 3\r\n"
                                          "\xD8\xEA\xE0\xEB\xE0 \xAB&#10003;\xBB \xED\xE5 \xED\xE0\xE9\xE4\xE5\xED\xE0\r\n");
    QTest::newRow("empty line in the middle") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}
                                              << QByteArray("a\r\n\r\nb\r\n");
}

void TestWindows1251::writesLinesWithCrLf()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("errors.txt"));

    // Filled beforehand to show that a success leaves the caller's message alone.
    QString error = QStringLiteral("untouched");
    QVERIFY(Windows1251::writeLines(path, lines, &error));
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(error, QStringLiteral("untouched"));
    // Nothing left behind beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("errors.txt")});
}

void TestWindows1251::replacesLongerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("errors.txt"));
    // The new content is three bytes, so anything left of the older thousand would show in the
    // comparison.
    writeRaw(path, QByteArray(1000, 'x'));

    QVERIFY(Windows1251::writeLines(path, {QStringLiteral("ё")}, nullptr));
    QCOMPARE(readAll(path), QByteArray("\xB8\r\n"));
}

void TestWindows1251::failsOnUnwritablePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("inside a missing folder") << QStringLiteral("missing/errors.txt");
    QTest::newRow("an existing folder") << QStringLiteral("folder");
}

void TestWindows1251::failsOnUnwritablePath()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Made for both rows: it is the target itself in one, and in both it must still be a folder
    // after the failed write.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(name);

    QString error;
    QVERIFY(!Windows1251::writeLines(path, {QStringLiteral("строка")}, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    // A null error pointer is allowed.
    QVERIFY(!Windows1251::writeLines(path, {QStringLiteral("строка")}, nullptr));
}

void TestWindows1251::failedWriteKeepsOlderFile()
{
    if (geteuid() == 0)
        QSKIP("permissions do not stop root");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString path = folder + QStringLiteral("/errors.txt");
    writeRaw(path, QByteArray("old\r\n"));
    // The folder can be read and entered but takes no new entries, while the file in it keeps its
    // own permissions. An overwrite in place could therefore succeed, and the failure expected
    // below rules that way out.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    QString error;
    const bool written = Windows1251::writeLines(path, {QStringLiteral("new")}, &error);
    // Restored before the checks, since a failing check returns at once and the temporary folder
    // could not then be emptied.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path), QByteArray("old\r\n"));
}

QTEST_GUILESS_MAIN(TestWindows1251)
#include "tst_windows1251.moc"
