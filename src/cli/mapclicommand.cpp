/*
 * Draws the branching map of a test as DOT or SVG text and sends it to a file or to standard
 * output. validate() must run first, because usesDatabase() looks at the --xml value it keeps, and
 * main() picks run() or runWithoutDatabase() by that. Both paths end in write(), which reads a
 * FlowModel from whichever controller it gets, builds one graph and renders it.
 */
#include "cli/mapclicommand.h"

#include "cli/clicommandtable.h"
#include "cli/documentdatabase.h"
#include "cli/documentsource.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/flow/flowlayout.h"
#include "core/flow/flowmapgraph.h"
#include "core/flow/flowmodel.h"
#include "core/prompts/prompts.h"
#include "core/store/databaseerror.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

const QString TargetOption = QStringLiteral("target");
const QString FormatOption = QStringLiteral("format");
const QString OutOption = QStringLiteral("out");

}

QString MapCliCommand::name() const
{
    return QStringLiteral("map");
}

QString MapCliCommand::summary() const
{
    return QStringLiteral(
        "writes the branching map of the test: one node per group, named by the group's id in double quotes "
        "(\"2000\"), an edge \"2000\" -> \"2001\" for each jump labelled with the number of options taking it, "
        "style=dashed for going on to the next group of the target (the editor's reading of an option without a "
        "jump or a question without options, not a promise of the web runner), and a node with color=red for a "
        "group that a jump names but that does not exist, or that no path from group 1 reaches.");
}

QList<QCommandLineOption> MapCliCommand::options() const
{
    return {DocumentSource::xmlOption(),
            QCommandLineOption(TargetOption,
                               QStringLiteral("only the groups of the target of that name, and the groups their jumps "
                                              "lead to."),
                               QStringLiteral("NAME")),
            QCommandLineOption(FormatOption, QStringLiteral("dot (the default) or svg."), QStringLiteral("FORMAT")),
            QCommandLineOption(OutOption, QStringLiteral("the file to write; default: standard output."),
                               QStringLiteral("FILE"))};
}

QString MapCliCommand::validate(const QCommandLineParser &parser, const QStringList &)
{
    m_xml = parser.value(DocumentSource::xmlOption());
    // The two name different sources for the same map. isSet() rather than the value is asked for
    // --db, so even an empty --db conflicts with --xml, while an empty --xml counts as not given.
    if (!m_xml.isEmpty() && parser.isSet(CliCommandTable::databaseOption()))
        return QStringLiteral("--xml and --db exclude each other");
    m_target = parser.value(TargetOption);
    // Without this, --target with an empty name would pass for no target and quietly draw the
    // whole test. The trimmed text serves only this test; the name is kept as typed.
    if (parser.isSet(TargetOption) && m_target.trimmed().isEmpty())
        return QStringLiteral("--target needs the name of a target");
    m_out = parser.value(OutOption);
    const QString format = parser.value(FormatOption);
    // An absent or empty format falls through to DOT. The comparison is case-sensitive: "svg" sets
    // m_svg, "SVG" is refused.
    if (!format.isEmpty() && format != QLatin1String("dot") && format != QLatin1String("svg"))
        return QStringLiteral("--format takes dot or svg, not %1").arg(format);
    m_svg = format == QLatin1String("svg");
    return QString();
}

int MapCliCommand::runWithoutDatabase(Prompts &prompts)
{
    // DocumentDatabase supplies a controller for the document, so write() works the same way as on
    // the real database. The result of the lambda is the exit code of the drawing.
    return DocumentDatabase::run(m_xml, prompts, [&](TMotivationController &controller) {
        return write(controller, prompts);
    });
}

int MapCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    return write(controller, prompts);
}

int MapCliCommand::write(TMotivationController &controller, Prompts &prompts)
{
    const FlowModel model = FlowModel::read(controller.database());
    // A misspelt name is reported as an error instead of giving a map that does not show what was
    // asked for. An empty m_target skips the test and stands for the whole map.
    if (!m_target.isEmpty() && !FlowMapGraph::hasTarget(model, m_target)) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("В тесте нет цели с именем %1").arg(m_target));
        return Failed;
    }
    const FlowMapGraph graph(model, m_target);
    const QByteArray text = m_svg ? FlowLayout::svg(graph) : graph.toDot();
    if (m_out.isEmpty()) {
        // Written by length as raw bytes, with no conversion to the local encoding and no newline
        // added, so the output matches what --out would store.
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
        return Ok;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(). A failed
    // open, a short write or a failed commit therefore leaves an earlier map at that path as it
    // was.
    QSaveFile file(m_out);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw OperationError(QStringLiteral("Не удалось записать файл %1: %2").arg(m_out, file.errorString()));
    return Ok;
}
