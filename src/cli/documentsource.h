#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QTemporaryDir>

class Prompts;
class QCommandLineParser;
class TMotivationController;

// The test document a generating command works from: the file named by --xml, or a fresh export
// of the database into a scratch folder that lives as long as this object.
class DocumentSource
{
public:
    static QCommandLineOption xmlOption();

    // Takes --xml; what is wrong with the choice (--xml with --db), or an empty string.
    QString take(const QCommandLineParser &parser);
    bool fromFile() const { return !m_xml.isEmpty(); }
    const QString &file() const { return m_xml; }

    // Exports the database to the scratch folder; empty when there is nothing to export (the
    // person has been told). Throws OperationError.
    QString exportNow(TMotivationController &controller, Prompts &prompts);

private:
    QString m_xml;
    QTemporaryDir m_scratch;
};
