/*
 * Plays a test through as one respondent and prints the course of the walk. validate() stores the
 * document's path, the gender and the parsed choices, and an empty path is what makes
 * usesDatabase() true. With a database, run() reads the content from the controller; with a
 * document, runWithoutDatabase() first imports it into a temporary database and then calls the
 * same run(). Both ways end in walk(), which plays the choices and turns the outcome into the exit
 * code.
 */
#include "cli/walkclicommand.h"

#include "cli/documentsource.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/flow/walkcontentreader.h"
#include "core/interchange/testxmlimport.h"
#include "core/prompts/prompts.h"
#include "core/store/contentdatabase.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The scratch database is filled without the import's question about replacing its content; all
// else the person is told as usual.
class ScratchImportPrompts : public Prompts
{
public:
    // Only a reference is kept, so the wrapped prompts must outlive this object.
    explicit ScratchImportPrompts(Prompts &inner)
        : m_inner(inner)
    {
    }

    // The import fills an empty scratch database, so there is nothing of the person's to lose by
    // agreeing. The other calls go on to the inner prompts unchanged.
    bool confirm(const QString &, const QString &) override { return true; }
    void error(const QString &caption, const QString &text) override { m_inner.error(caption, text); }
    void warning(const QString &caption, const QString &text) override { m_inner.warning(caption, text); }
    void information(const QString &caption, const QString &text) override { m_inner.information(caption, text); }
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &initial) override
    {
        return m_inner.inputText(caption, prompt, initial);
    }
    void ProgressStart(const QString &caption, int maximum) override { m_inner.ProgressStart(caption, maximum); }
    void ProgressStep() override { m_inner.ProgressStep(); }
    void ProgressDone() override { m_inner.ProgressDone(); }
    void ShowWaitMessage(bool show, const QString &message) override { m_inner.ShowWaitMessage(show, message); }
    void ShowErrorLog(const QStringList &lines) override { m_inner.ShowErrorLog(lines); }
    void setMainWindowEnabled(bool enabled) override { m_inner.setMainWindowEnabled(enabled); }
    QString openFileName(const QString &filter) override { return m_inner.openFileName(filter); }
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName) override
    {
        return m_inner.saveFileName(caption, filter, suggestedName);
    }
    std::optional<QString> chooseItem(const QString &caption, const QString &label, const QStringList &items,
                                      int current) override
    {
        return m_inner.chooseItem(caption, label, items, current);
    }
    void setBusy(bool busy) override { m_inner.setBusy(busy); }

private:
    Prompts &m_inner;
};

QCommandLineOption genderOption()
{
    return QCommandLineOption(QStringLiteral("gender"),
                              QStringLiteral("m or f: the respondent's gender; texts blank in it are shown in the other."),
                              QStringLiteral("m|f"));
}

QCommandLineOption chooseOption()
{
    return QCommandLineOption(
        QStringLiteral("choose"),
        QStringLiteral("the choices, GROUP:OPTION[=VALUE] separated by commas: GROUP is the group's id as the export "
                       "writes it (1, 1101, 2000), OPTION the option's position among all options of that group, "
                       "counted from 1 across its questions in order, VALUE what is typed for a value question "
                       "(1 when left out). Each group takes the choices naming it in turn; where several chosen "
                       "options jump, the first in question order wins, and where none does, the walk goes on to "
                       "the next group of the target."),
        QStringLiteral("LIST"));
}

}

QString WalkCliCommand::name() const
{
    return QStringLiteral("walk");
}

QString WalkCliCommand::summary() const
{
    return QStringLiteral("takes the test as a respondent: prints one line per group visited and one per assignment "
                          "made, then per target walked its scale values, the interpretation texts whose scale range "
                          "holds, and what only the server works out (\"вычисляется на сервере\"). Exit code 1 when a "
                          "choice names no option of the group the walk stands in. Nothing is written.");
}

QList<QCommandLineOption> WalkCliCommand::options() const
{
    return {DocumentSource::xmlOption(), genderOption(), chooseOption()};
}

QString WalkCliCommand::validate(const QCommandLineParser &parser, const QStringList &)
{
    DocumentSource source;
    // take() reports a problem as text; an empty text means the source was accepted and file() can
    // be read.
    if (const QString problem = source.take(parser); !problem.isEmpty())
        return problem;
    m_xml = source.file();
    // A missing option yields an empty value and so gets the same refusal as a wrong one. The
    // comparison minds case: "M" is refused.
    const QString gender = parser.value(genderOption());
    if (gender == QLatin1String("m"))
        m_gender = Walk::Gender::Male;
    else if (gender == QLatin1String("f"))
        m_gender = Walk::Gender::Female;
    else
        return QStringLiteral("walk needs --gender m or --gender f");
    QString error;
    if (!WalkChoices::parse(parser.value(chooseOption()), &m_choices, &error))
        return error;
    return QString();
}

int WalkCliCommand::walk(const WalkCourse &course, Prompts &prompts)
{
    Walk walk(course);
    walk.setGender(m_gender);
    QStringList lines;
    QString error;
    const bool played = WalkChoices::play(walk, m_choices, &lines, &error);
    // The lines gathered are printed even when play() failed, so the person sees them ahead of the
    // error. They are converted to the local 8-bit encoding because printf writes plain bytes.
    for (const QString &line : lines)
        std::printf("%s\n", line.toLocal8Bit().constData());
    // stdout may be buffered, for instance when it goes to a pipe; flushing here puts the walk out
    // before an error is reported.
    std::fflush(stdout);
    if (!played) {
        prompts.error(QStringLiteral("Ошибка"), error);
        return Failed;
    }
    return Ok;
}

int WalkCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    return walk(WalkContentReader::read(controller.database()), prompts);
}

// The document is read the way the editor reads it, into a database of its own that goes with
// the scratch folder.
int WalkCliCommand::runWithoutDatabase(Prompts &prompts)
{
    // The folder is deleted when this object goes out of scope. It is declared outside the try
    // block so that it outlives the connection to the file inside it.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Не удалось создать временную папку"));
        return Failed;
    }
    // This stays the result when the import returns false; only a successful import lets run()
    // replace it.
    int result = Failed;
    try {
        ContentDatabase::openOrCreate(scratch.filePath(QStringLiteral("walk.abs")));
        // Declared before the controller, which is given it, so it is destroyed after the
        // controller. The walk itself gets the caller's own prompts.
        ScratchImportPrompts quiet(prompts);
        TMotivationController controller(ContentDatabase::connection(), quiet);
        if (TestXmlImport::ImportTestXml(controller, quiet, m_xml))
            result = run(controller, prompts);
    } catch (...) {
        // By now unwinding has destroyed the controller, so nothing in this function still uses
        // the connection. It is closed before the scratch folder goes, because Windows does not
        // delete a file that is still open.
        ContentDatabase::close();
        throw;
    }
    // The controller ended with the try block, so here too the order is controller, connection,
    // folder.
    ContentDatabase::close();
    return result;
}
