#include "core/platform/windows1251.h"

#include <QDir>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace {

const char *const codePage = "WINDOWS-1251";

class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of [in, in + size). When a unit cannot be converted, onBad is given its
    // start and returns how many input bytes to skip after appending its own substitute.
    template <typename OnBad>
    void run(const char *in, size_t size, QByteArray &out, OnBad onBad)
    {
        char *inPtr = const_cast<char *>(in);
        size_t inLeft = size;
        char buffer[4096];
        while (inLeft > 0) {
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr - buffer);
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ, or EINVAL for a truncated unit at the end: substitute and go on.
            const size_t skip = qMin(onBad(inPtr, inLeft), inLeft);
            inPtr += skip;
            inLeft -= skip;
            // Forget any shift state the bad unit may have left behind.
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
    }

private:
    iconv_t m_cd;
};

QByteArray characterReference(char32_t codePoint)
{
    return "&#" + QByteArray::number(static_cast<quint32>(codePoint)) + ';';
}

// What each character of the Basic Multilingual Plane is written as, or -1 when the code page
// has no byte for it: the code page's bytes read once through iconv and turned around, so that
// encoding is one look-up a character however long the text.
using ByteTable = std::array<qint16, 0x10000>;

const ByteTable &bytesOfCharacters()
{
    static const ByteTable table = [] {
        ByteTable t;
        t.fill(-1);
        for (int b = 0; b < 0x80; ++b)
            t[b] = static_cast<qint16>(b);
        Converter converter("UTF-16LE", codePage);
        if (!converter.valid())
            return t; // ASCII only: everything else is written as a reference
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            QByteArray unit;
            converter.run(&byte, 1, unit, [](const char *, size_t) -> size_t { return 1; });
            if (unit.size() == 2)
                t[qFromLittleEndian<quint16>(unit.constData())] = static_cast<qint16>(b);
        }
        return t;
    }();
    return table;
}

}

namespace Windows1251 {

bool holds(char16_t character)
{
    return bytesOfCharacters()[character] >= 0;
}

QByteArray encode(const QString &text)
{
    const ByteTable &byteOf = bytesOfCharacters();
    QByteArray out;
    out.reserve(text.size());
    const QChar *chars = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = chars[i].unicode();
        // A surrogate pair is one character, and no code page byte; a lone surrogate stays itself.
        if (QChar::isHighSurrogate(unit) && i + 1 < n && chars[i + 1].isLowSurrogate()) {
            out.append(characterReference(QChar::surrogateToUcs4(chars[i], chars[i + 1])));
            ++i;
        } else if (const qint16 byte = byteOf[unit]; byte >= 0) {
            out.append(static_cast<char>(byte));
        } else {
            out.append(characterReference(unit));
        }
    }
    return out;
}

namespace {

// The code point of the UTF-8 sequence at text[i], moving i past it; U+FFFD for a byte that
// starts no complete sequence, moving past that byte alone.
char32_t nextCodePoint(const unsigned char *text, qsizetype size, qsizetype &i)
{
    const unsigned char lead = text[i];
    int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5)
        length = 0;
    if (length == 0 || i + length > size) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are no characters.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return cp;
}

}

QByteArray encodeUtf8Lines(const char *utf8, qsizetype size)
{
    const ByteTable &byteOf = bytesOfCharacters();
    const auto *text = reinterpret_cast<const unsigned char *>(utf8);
    // Mostly one byte out for each byte in; written in place, with room for the longest thing one
    // step writes (a reference), and cut to what was used at the end.
    constexpr qsizetype Room = 16;
    QByteArray out(size + size / 8 + Room, Qt::Uninitialized);
    char *o = out.data();
    qsizetype i = 0;
    while (i < size) {
        if (out.constData() + out.size() - o < Room) {
            const qsizetype used = o - out.constData();
            out.resize(out.size() * 2);
            o = out.data() + used;
        }
        const unsigned char c = text[i];
        if (c >= 0x20 && c < 0x80) {
            *o++ = static_cast<char>(c);
            ++i;
        } else if (c == '\r' || c == '\n') {
            *o++ = '\r';
            *o++ = '\n';
            i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? 2 : 1;
        } else if (c < 0x80) {
            *o++ = static_cast<char>(c);
            ++i;
        } else if (const char32_t cp = nextCodePoint(text, size, i); cp <= 0xFFFF && byteOf[cp] >= 0) {
            *o++ = static_cast<char>(byteOf[cp]);
        } else {
            const QByteArray reference = characterReference(cp);
            o = std::copy(reference.cbegin(), reference.cend(), o);
        }
    }
    out.truncate(o - out.constData());
    return out;
}

QString decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    Converter converter("UTF-8", codePage);
    if (!converter.valid()) {
        QString text;
        text.reserve(bytes.size());
        for (const char c : bytes)
            text.append(static_cast<unsigned char>(c) < 0x80 ? QChar(QLatin1Char(c)) : QChar(QChar::ReplacementCharacter));
        return text;
    }
    QByteArray utf8;
    utf8.reserve(bytes.size() * 2);
    converter.run(bytes.constData(), bytes.size(), utf8, [&utf8](const char *, size_t) -> size_t {
        utf8.append("\xEF\xBF\xBD");
        return 1;
    });
    return QString::fromUtf8(utf8);
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray content;
    for (const QString &line : lines) {
        content.append(encode(line));
        content.append("\r\n");
    }
    return writeBytes(path, content, error);
}

bool writeBytes(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    if (!ok) {
        if (error)
            *error = QStringLiteral("Не удалось записать файл \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

}
