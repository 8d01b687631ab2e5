#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

#include <libxml/tree.h>

// Reads a test document piece by piece: one child of the root element at a time is built as a
// small tree, handed over and freed, so a document of any size never stands in memory whole.
// Nothing but the given bytes is ever read: no network, no external entities, no DTD; entities
// are not substituted, and a document with a DOCTYPE is refused, since the test format has none
// and one could only bring entities in.
class XmlTopLevelReader
{
public:
    // An option of the goal-group choice question, as the groups pass needs it.
    struct ChoiceOption
    {
        QString gotoId;
        QString male;
        QString ifChecked;
    };

    // What one reading of the whole document without building it tells.
    struct Survey
    {
        QString rootName;
        // Elements of these names anywhere in the document, for the progress window.
        int elementsToImport = 0;
        // The first question of a group "1", and its options (children named option, any case).
        bool hasGroupOneQuestion = false;
        QList<ChoiceOption> groupOneOptions;
    };

    // path only names the document in messages.
    XmlTopLevelReader(const QByteArray &bytes, const QString &path);

    // Reads the whole document once; throws OperationError naming the problem (with libxml2's
    // line and message for a document that is not well formed). An element with more attributes
    // than any element of a test has is refused before the parser reads anything.
    Survey survey() const;

    // Each element child of the root, in document order, built with its subtree and freed when
    // visit returns.
    void forEachTopLevel(const std::function<void(xmlNodePtr)> &visit) const;

private:
    QByteArray m_bytes;
    QString m_path;
};
