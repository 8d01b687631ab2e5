/*
 * Builds a random but repeatable XML document from a seed. make() writes the scales, then the
 * goals, then a choice group for the motivations, and for each motivation a choice group for its
 * goals followed by the content groups these lead to. The helpers return strings of markup that
 * the caller joins. They share one generator, so the order of calls is part of the result: an
 * added, dropped or moved draw changes whatever the same seed gives after it. Values stay raw
 * until element() or attribute() escapes them.
 */
#include "randomtestdocument.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace {

class DocumentMaker
{
public:
    explicit DocumentMaker(quint32 seed) : m_random(seed) {}

    // Yields one to three motivations: one or two goal groups and, half of the time, a lone goal.
    // Names and captions are kept in a list while the goals are written, because the options
    // further down must repeat them exactly.
    QByteArray make()
    {
        QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<test>\n");
        // Zero to three scales, named s0 to s2. The count is handed down so that scaleName() knows
        // which names exist.
        const int scales = below(4);
        for (int i = 0; i < scales; ++i)
            doc += scale(i);
        // The choice options find their motivation and goal by caption, so captions are awkward
        // but distinct, and each option carries its caption as an exported document does.
        struct Motivation
        {
            QString name, caption;
            QStringList goals, goalCaptions;
        };
        QList<Motivation> motivations;
        const int goalGroups = 1 + below(2);
        for (int m = 0; m < goalGroups; ++m) {
            Motivation motivation{QStringLiteral("m%1").arg(m), caption(), {}, {}};
            doc += element(QStringLiteral("goalgroup"), {{QStringLiteral("name"), motivation.name},
                                                         {QStringLiteral("caption"), motivation.caption}},
                           false, Attributes::AllThere);
            const int goals = 1 + below(2);
            for (int g = 0; g < goals; ++g) {
                // Both indexes go into the name, so goals of different groups cannot share one:
                // the second goal of the first group is g0_1.
                motivation.goals << QStringLiteral("g%1_%2").arg(m).arg(g);
                motivation.goalCaptions << caption();
                doc += goal(motivation.goals.last(), motivation.goalCaptions.last(), scales);
            }
            doc += QStringLiteral("</goalgroup>\n");
            motivations << motivation;
        }
        if (chance(2)) {
            const QString lone = caption();
            // A goal outside any group acts as its own motivation, so the same name and caption
            // stand for both levels and the loops below need no special case.
            motivations << Motivation{QStringLiteral("solo"), lone, {QStringLiteral("solo")}, {lone}};
            doc += goal(QStringLiteral("solo"), lone, scales);
        }

        doc += QStringLiteral("<group id='1'><question male='%1' type='single'>").arg(attribute(text()));
        // The goto of each option must match the id given to that motivation's choice group below:
        // motivation 0 leads to 1101, motivation 1 to 1102.
        for (int m = 0; m < motivations.size(); ++m)
            doc += option(QStringLiteral("q1o%1").arg(m + 1), motivations[m].caption,
                          QStringLiteral("current_goal:") + motivations[m].name, QString::number(1101 + m), scales);
        doc += QStringLiteral("</question></group>\n");
        // Ids of content groups count up through the whole document. At most five goals with two
        // groups each use 2000 to 2009, so they cannot meet 1 or 1101 to 1103.
        int code = 2000;
        for (int m = 0; m < motivations.size(); ++m) {
            const Motivation &motivation = motivations[m];
            doc += QStringLiteral("<group id='%1'><question type='single'>").arg(1101 + m);
            // Content groups are gathered here and added after the closing tags; written at once
            // they would land inside the question that is still open.
            QString groups;
            for (int g = 0; g < motivation.goals.size(); ++g) {
                // The code has not moved on yet, so the option leads to the first content group of
                // its goal. If g0_0 gets two groups, they are 2000 and 2001, and the next goal's
                // option leads to 2002.
                doc += option(QStringLiteral("q1o%1").arg(g + 1), motivation.goalCaptions[g],
                              QStringLiteral("current_goal:") + motivation.goals[g], QString::number(code), scales);
                const int contentGroups = 1 + below(2);
                for (int c = 0; c < contentGroups; ++c, ++code)
                    groups += contentGroup(code, scales);
            }
            doc += QStringLiteral("</question></group>\n") + groups;
        }
        return (doc + QStringLiteral("</test>\n")).toUtf8();
    }

private:
    // Gives 0 to n - 1; n must be positive, so callers with a count that may be zero check it
    // first.
    int below(int n) { return int(m_random.bounded(n)); }
    bool chance(int oneIn) { return below(oneIn) == 0; }

    // The running number makes captions distinct even when the same text is drawn twice: "Текст 1"
    // and "Текст 2". An empty text still gives a caption, a space and the number.
    QString caption() { return text() + QStringLiteral(" %1").arg(++m_captions); }

    // Returns the value unescaped. Whoever puts it into markup passes it through attribute(),
    // directly or by way of element().
    QString text()
    {
        static const QStringList values = {
            QString(), QStringLiteral(" "), QStringLiteral("Текст"), QStringLiteral("  по краям  "),
            QStringLiteral("кав'ычка"), QStringLiteral("двойная \"кавычка\""), QStringLiteral("<b>&amp;</b>"),
            QStringLiteral("строка\r\nвторая"), QStringLiteral("табуляция\tпосле"), QStringLiteral("名前"),
            QStringLiteral("😀 смайлик"), QStringLiteral("€ и ё"), QString(300, QLatin1Char('x')),
            QStringLiteral("\u00a0неразрывный"), QStringLiteral("$var и %s"), QStringLiteral("\\обратная\\"),
            QStringLiteral("a]]>b"),
        };
        return values[below(int(values.size()))];
    }

    // Escapes one character at a time into a new string, so the ampersand of an entity already
    // written is not escaped again. Serves both attribute values and text between tags.
    static QString attribute(const QString &value)
    {
        QString out;
        for (const QChar c : value) {
            switch (c.unicode()) {
            case '&': out += QStringLiteral("&amp;"); break;
            case '<': out += QStringLiteral("&lt;"); break;
            case '>': out += QStringLiteral("&gt;"); break;
            case '\'': out += QStringLiteral("&apos;"); break;
            case '"': out += QStringLiteral("&quot;"); break;
            // Line breaks and tabs go out as character references, since an XML parser turns raw
            // ones in an attribute into spaces and reads a raw CR LF as a single LF.
            case '\r': out += QStringLiteral("&#13;"); break;
            case '\n': out += QStringLiteral("&#10;"); break;
            case '\t': out += QStringLiteral("&#9;"); break;
            default: out += c;
            }
        }
        return out;
    }

    enum class Attributes { MayBeMissing, AllThere };

    // Writes a start tag, or a self-closed one when empty is set; otherwise the caller adds the
    // end tag. Values are escaped here, so they must come in raw. AllThere is for the parts whose
    // links must hold.
    QString element(const QString &name, const QList<QPair<QString, QString>> &attributes, bool empty = false,
                    Attributes present = Attributes::MayBeMissing)
    {
        QString out = QLatin1Char('<') + name;
        for (const auto &[key, value] : attributes) {
            // Now and then an attribute is simply missing.
            if (present == Attributes::AllThere || !chance(8))
                out += QStringLiteral(" %1='%2'").arg(key, attribute(value));
        }
        return out + (empty ? QStringLiteral("/>") : QStringLiteral(">"));
    }

    // With scales present, three in four results are one of their names and the rest split evenly
    // between an empty name and one no scale bears. Without scales only those last two are left,
    // and below(0) is not reached.
    QString scaleName(int scales)
    {
        // Mostly a scale of the document, sometimes one it lacks, sometimes none.
        if (scales > 0 && !chance(4))
            return QStringLiteral("s%1").arg(below(scales));
        return chance(2) ? QString() : QStringLiteral("missing");
    }

    // The name attribute may be left out like the others, so even a reference such as s1 can lead
    // to a scale without a name.
    QString scale(int i)
    {
        const bool enumerated = chance(2);
        QString out = element(QStringLiteral("scale"), {{QStringLiteral("name"), QStringLiteral("s%1").arg(i)},
                                                        {QStringLiteral("caption"), text()},
                                                        {QStringLiteral("type"), enumerated ? QStringLiteral("enum") : QStringLiteral("integer")},
                                                        {QStringLiteral("scale-group"), text()}});
        if (enumerated) {
            for (int v = below(3); v > 0; --v)
                out += QStringLiteral("<value>%1</value>").arg(attribute(text()));
        } else {
            for (const char *range : {"high", "avg", "low", "LOW"}) {
                // Each range appears half of the time, in this order. The minimum is 0 to 4 and
                // the maximum 5 to 9, so a range is not reversed, though ranges of one scale may
                // overlap.
                if (chance(2))
                    out += element(QString::fromLatin1(range), {{QStringLiteral("min"), QString::number(below(5))},
                                                                {QStringLiteral("max"), QString::number(5 + below(5))}}, true);
            }
        }
        return out + QStringLiteral("</scale>\n");
    }

    QString textItem(int scales)
    {
        static const QStringList names = {QStringLiteral("text"), QStringLiteral("note"), QStringLiteral("Ёлка"),
                                          QStringLiteral("名前"), QStringLiteral("x-y")};
        // Half of the items are plain text outright; the other half pick from the list, which
        // holds it too, so about three in five are. The end tag must repeat the name chosen here.
        const QString name = chance(2) ? QStringLiteral("text") : names[below(int(names.size()))];
        return element(name, {{QStringLiteral("mark_scale"), scaleName(scales)}, {QStringLiteral("visible"), text()}})
               + attribute(text()) + QStringLiteral("</%1>").arg(name);
    }

    QString calc()
    {
        return element(QStringLiteral("calc"), {{QStringLiteral("name"), text()}, {QStringLiteral("func"), text()},
                                                {QStringLiteral("args"), text()}}, true);
    }

    QString compare()
    {
        return element(QStringLiteral("compare"), {{QStringLiteral("evaluate"), text()}, {QStringLiteral("yes"), text()},
                                                   {QStringLiteral("no"), text()}}, true);
    }

    // Name and caption are written in full because options refer to them. Interpretation and
    // comparison come independently, and each may be present yet empty, as their loops can run
    // zero times.
    QString goal(const QString &name, const QString &goalCaption, int scales)
    {
        QString out = element(QStringLiteral("goal"), {{QStringLiteral("name"), name}, {QStringLiteral("caption"), goalCaption}},
                              false, Attributes::AllThere);
        if (chance(2)) {
            out += QStringLiteral("<interpretation>");
            for (int i = below(4); i > 0; --i) {
                switch (below(3)) {
                case 0: out += textItem(scales); break;
                case 1: out += calc(); break;
                default: out += QStringLiteral("<script>%1</script>").arg(attribute(text())); break;
                }
            }
            out += QStringLiteral("</interpretation>");
        }
        if (chance(2)) {
            out += QStringLiteral("<comparison>");
            for (int i = below(4); i > 0; --i) {
                switch (below(4)) {
                case 0: out += textItem(scales); break;
                case 1: out += calc(); break;
                case 2: out += compare(); break;
                default:
                    // Holds zero to two comparisons, so an empty one occurs too.
                    out += QStringLiteral("<or>");
                    for (int c = below(3); c > 0; --c)
                        out += compare();
                    out += QStringLiteral("</or>");
                }
            }
            out += QStringLiteral("</comparison>");
        }
        return out + QStringLiteral("</goal>\n");
    }

    // Used for the choice groups only. The attributes are all written, though the scale may still
    // be an empty or unknown name. The male text has to be the caption in raw form, since
    // element() escapes it.
    QString option(const QString &id, const QString &male, const QString &ifChecked, const QString &gotoCode, int scales)
    {
        return element(QStringLiteral("option"), {{QStringLiteral("id"), id}, {QStringLiteral("male"), male},
                                                  {QStringLiteral("goto"), gotoCode}, {QStringLiteral("ifchecked"), ifChecked},
                                                  {QStringLiteral("scale"), scaleName(scales)}},
                       true, Attributes::AllThere);
    }

    QString question(int scales)
    {
        static const QStringList types = {QStringLiteral("single"), QStringLiteral("multiple"), QStringLiteral("value"),
                                          QStringLiteral(" Enum "), QStringLiteral("свой"), QString()};
        QString out = element(QStringLiteral("question"), {{QStringLiteral("male"), text()}, {QStringLiteral("female"), text()},
                                                           {QStringLiteral("type"), types[below(int(types.size()))]}});
        // Counts down, so three options come out as o3, o2, o1. Their goto and condition are
        // arbitrary texts, unlike those made by option().
        for (int o = below(4); o > 0; --o) {
            out += element(QStringLiteral("option"), {{QStringLiteral("id"), QStringLiteral("o%1").arg(o)},
                                                      {QStringLiteral("male"), text()}, {QStringLiteral("female"), text()},
                                                      {QStringLiteral("goto"), text()}, {QStringLiteral("ifchecked"), text()},
                                                      {QStringLiteral("scale"), scaleName(scales)}}, true);
        }
        return out + QStringLiteral("</question>");
    }

    // The id can be dropped like any other attribute here, which leaves the option that points to
    // this code without a target.
    QString contentGroup(int code, int scales)
    {
        QString out = element(QStringLiteral("group"), {{QStringLiteral("id"), QString::number(code)},
                                                        {QStringLiteral("male"), text()},
                                                        {QStringLiteral("custom_name"), text()},
                                                        {QStringLiteral("testend"), QString::number(below(2))}});
        for (int q = below(4); q > 0; --q) {
            // One entry in three is a list of zero to two questions, the others are single
            // questions; a group may also have no entries.
            if (chance(3)) {
                out += element(QStringLiteral("list"), {{QStringLiteral("male"), text()}});
                for (int member = below(3); member > 0; --member)
                    out += question(scales);
                out += QStringLiteral("</list>");
            } else {
                out += question(scales);
            }
        }
        return out + QStringLiteral("</group>\n");
    }

    QRandomGenerator m_random;
    // Last number given out by caption(); a new maker starts again from 1.
    int m_captions = 0;
};

}

QByteArray randomTestDocument(quint32 seed)
{
    return DocumentMaker(seed).make();
}
