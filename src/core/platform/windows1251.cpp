#include "core/platform/windows1251.h"

#include <QDir>
#include <QSaveFile>
#include <QtEndian>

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

// Code points as UTF-32LE; a surrogate pair is one code point, a lone surrogate stays itself
// (iconv then refuses it and it is written as a reference like any other stranger).
QByteArray utf32le(const QString &text)
{
    QByteArray units;
    units.reserve(text.size() * 4);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t cp = text.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        char le[4];
        qToLittleEndian<quint32>(cp, le);
        units.append(le, 4);
    }
    return units;
}

}

namespace Windows1251 {

QByteArray encode(const QString &text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    out.reserve(text.size());
    const QByteArray units = utf32le(text);

    Converter converter(codePage, "UTF-32LE");
    if (!converter.valid()) {
        // No converter on this system: ASCII stays, everything else becomes a reference, which
        // is still the same text to every reader of these files.
        for (qsizetype i = 0; i < units.size(); i += 4) {
            const char32_t cp = qFromLittleEndian<quint32>(units.constData() + i);
            if (cp < 0x80)
                out.append(static_cast<char>(cp));
            else
                out.append(characterReference(cp));
        }
        return out;
    }

    converter.run(units.constData(), units.size(), out, [&out](const char *unit, size_t left) -> size_t {
        if (left >= 4)
            out.append(characterReference(qFromLittleEndian<quint32>(unit)));
        return 4;
    });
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
