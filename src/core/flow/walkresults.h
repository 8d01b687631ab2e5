#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One item of a target's interpretation as the author stored it: a text shown under a scale when
// its condition holds, a named calculation, or a script.
struct WalkInterpretationItem
{
    QString type; // "text", "calc" or "script"
    QString name;
    QString markScale;
    QString visible;
    QString func;
    QString args;
    QString text;
};

// What a respondent would read at the end of a target, worked out in the editor the way the
// runner's Interpreter works it out, as far as that needs no runner code.
class WalkResults
{
public:
    // Whether a text's condition holds for given scale values. A condition with "$" is an
    // expression of the runner's, and a bound that is not a number is pasted into the runner's
    // code as it stands: neither can be told here.
    enum class Condition { Holds, Fails, Server };

    // A text shown under a scale's caption: the texts of one caption joined in item order, each
    // once, as the runner files them.
    struct Filed
    {
        QString caption;
        QString text;
    };

    // An item that only the runner can work out, with the text the author wrote for it.
    struct Server
    {
        QString type;
        QString text;
    };

    struct Outcome
    {
        QList<Filed> shown;
        QList<Server> server;
    };

    // "scale[low..high]", "scale[..high]", "scale[low..]", "scale[n]"; empty, or a scale without
    // brackets, always holds. A scale without a value counts as 0.
    static Condition condition(const QString &visible, const QHash<QString, double> &values);

    // The outcome of a target's items in their order. captions gives each scale's caption by its
    // name; a scale it does not know is filed under its name.
    static Outcome evaluate(const QList<WalkInterpretationItem> &items, const QHash<QString, double> &values,
                            const QHash<QString, QString> &captions);

    // The text of an item the runner works out: the script, "name = func(args)", or the text with
    // its condition.
    static QString serverText(const WalkInterpretationItem &item);
};
