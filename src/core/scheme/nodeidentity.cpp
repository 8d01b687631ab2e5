/*
 * Builds a chart node's identity text and takes it apart again. For "nt=3id=12text=Intro" the
 * markers "id=" and "text=" stand at 4 and 9, so the kind is "3", the key "12" and the text
 * "Intro".
 */
#include "core/scheme/nodeidentity.h"

namespace NodeIdentity {

namespace {
const QString Nt = QStringLiteral("nt=");
const QString Id = QStringLiteral("id=");
const QString TextTag = QStringLiteral("text=");
}

QString make(int kind, int key, const QString &text)
{
    return Nt + QString::number(kind) + Id + QString::number(key) + TextTag + text;
}

QString ParseNodeIdentity(int part, const QString &identity)
{
    const qsizetype idAt = identity.indexOf(Id);
    const qsizetype textAt = identity.indexOf(TextTag);
    switch (part) {
    case Text:
        return textAt < 0 ? QString() : identity.mid(textAt + TextTag.size());
    case Kind: {
        const qsizetype start = identity.startsWith(Nt) ? Nt.size() : 0;
        return idAt < 0 ? QString() : identity.mid(start, idAt - start);
    }
    case Key:
        // A missing "text=" gives -1, which is below idAt, so this test covers it too.
        if (idAt < 0 || textAt < idAt)
            return QString();
        return identity.mid(idAt + Id.size(), textAt - idAt - Id.size());
    }
    return QString();
}

QString ShortenCaption(const QString &text)
{
    constexpr qsizetype Limit = 44;
    // A text of 44 characters stays whole; one of 45 becomes 47 long, dots included.
    return text.size() <= Limit ? text : text.left(Limit) + QStringLiteral("...");
}

}
