/*
 * Routes the reuse requests of the scheme tree and the question tree to ReuseCommands through the
 * command edge, with a From value telling which tree asked. Fragments leave and enter through the
 * system clipboard, as bytes under a private type and as text. After a duplicate or paste the
 * navigator is synchronised with the node the controller has focused.
 */
#include "ui/app/reuseactions.h"
#include "ui_frmmain.h"

#include "ui/app/commandedge.h"
#include "ui/app/contentnavigator.h"
#include "ui/questions/frmanswerlines.h"
#include "ui/questions/questioneditorpane.h"
#include "ui/scheme/groupcontentpage.h"
#include "ui/scheme/reusekeys.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/platform/windows1251.h"
#include "core/reuse/fragmentxml.h"
#include "core/workspace/workspace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

ReuseActions::ReuseActions(Ui::TfrmMain &form, Workspace &workspace, const CommandEdge &edge,
                           ContentNavigator &navigator, QWidget *window)
    : ui(form), m_workspace(workspace), m_edge(edge), m_navigator(navigator), m_window(window)
{
}

TMotivationController &ReuseActions::controller() const
{
    return *m_workspace.Controller();
}

// A fresh object over the current controller for each call, so nothing kept in it lasts from one
// command to the next.
ReuseCommands ReuseActions::commands() const
{
    return ReuseCommands(controller());
}

void ReuseActions::bind()
{
    // One set of handlers serves both trees; from is copied into each, as the handlers outlive
    // this method.
    const auto wire = [this](ReuseKeys *keys, From from) {
        connect(keys, &ReuseKeys::duplicateRequested, this, [this, from] { duplicate(from); });
        connect(keys, &ReuseKeys::copyRequested, this, [this, from] { copy(from, false); });
        connect(keys, &ReuseKeys::cutRequested, this, [this, from] { copy(from, true); });
        connect(keys, &ReuseKeys::pasteRequested, this, [this, from] { paste(from); });
    };
    // The menu is looked up by object name, so renaming it in the form without changing this line
    // makes the lookup give null.
    wire(new ReuseKeys(ui.vst, m_window->findChild<QMenu *>(QStringLiteral("ppEditTree")), QStringLiteral("vst")),
         From::Scheme);

    QuestionEditorPane *pane = ui.pnlContent_group->questionPane();
    wire(pane->reuseKeys(), From::Questions);
    connect(pane, &QuestionEditorPane::addAnswerLinesRequested, this,
            [this] { m_edge.run([this] { commands().addAnswerLinesCommand(TfrmAnswerLines::editor(m_window)); }); });
    connect(pane, &QuestionEditorPane::saveAnswerSetRequested, this,
            [this] { m_edge.run([this] { commands().saveAnswerSetCommand(); }); });
    connect(pane, &QuestionEditorPane::applyAnswerSetRequested, this, [this] {
        m_edge.run([this] {
            commands().applyAnswerSetCommand([this](const QStringList &names) {
                return m_workspace.prompts().chooseItem(QStringLiteral("Набор ответов"),
                                                        QStringLiteral("Применить набор ответов:"), names, 0);
            });
        });
    });
}

void ReuseActions::duplicate(From from)
{
    m_edge.run([&] {
        commands().duplicateCommand(from);
        // Inside the same edge call and after the command, so that it sees the focus the command
        // left.
        m_navigator.SyncChartSelection(controller().focusedNode());
    });
}

void ReuseActions::copy(From from, bool cut)
{
    QByteArray bytes;
    const auto take = [&] { bytes = cut ? commands().cutCommand(from) : commands().copyCommand(from); };
    // A cut takes the recorded run and a copy the unrecorded one. If the run reports false or
    // yields no bytes, the clipboard keeps what it had.
    if (!(cut ? m_edge.run(take) : m_edge.runUnrecorded(take)) || bytes.isEmpty())
        return;
    // Our own type for a paste here or into another running editor, and the same document as
    // text for anything else.
    auto *data = new QMimeData;
    data->setData(QLatin1String(FragmentXml::MimeType), bytes);
    data->setText(Windows1251::decode(bytes));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void ReuseActions::paste(From from)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Bytes and text are copied out before the command runs, because the clipboard's data object
    // may not survive a return to the event loop. Without the private type the bytes are empty,
    // and the command still gets the text.
    const QByteArray bytes = data ? data->data(QLatin1String(FragmentXml::MimeType)) : QByteArray();
    const QString text = data ? data->text() : QString();
    m_edge.run([&] {
        commands().pasteCommand(from, bytes, text);
        m_navigator.SyncChartSelection(controller().focusedNode());
    });
}
