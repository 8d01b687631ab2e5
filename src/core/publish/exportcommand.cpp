#include "core/publish/exportcommand.h"

#include "core/publish/exportsettings.h"
#include "core/publish/exportstamp.h"

#include "core/interchange/testxmlwriter.h"
#include "core/prompts/prompts.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/store/databaseerror.h"

#include <QDir>

namespace {

// Gives the window back to the person however the export ends.
class WindowGuard
{
public:
    explicit WindowGuard(Prompts &prompts) : m_prompts(prompts) { m_prompts.setMainWindowEnabled(false); }
    ~WindowGuard()
    {
        m_prompts.ShowWaitMessage(false);
        m_prompts.ProgressDone();
        m_prompts.setMainWindowEnabled(true);
    }
    WindowGuard(const WindowGuard &) = delete;
    WindowGuard &operator=(const WindowGuard &) = delete;

private:
    Prompts &m_prompts;
};

}

ExportCommand::ExportCommand(TMotivationController &controller, Prompts &prompts, const QString &exportFolder,
                             ExportSettings &settings, Clock clock)
    : m_controller(controller), m_prompts(prompts), m_exportFolder(exportFolder), m_settings(settings),
      m_clock(std::move(clock))
{
}

QString ExportCommand::run(Mode mode, const ExportDialogEditor &dialog)
{
    if (!QDir(m_exportFolder).exists() && !QDir().mkpath(m_exportFolder))
        throw OperationError(QStringLiteral("Не удалось создать папку \"%1\"").arg(m_exportFolder));

    if (mode == Mode::Export) {
        // Without a dialog to ask through nobody can say "Экспорт".
        if (!dialog)
            return QString();
        ExportDialogState state;
        state.serverConfigured = serverConfigured();
        state.putToFtp = m_settings.PutToFTP && state.serverConfigured;
        const bool confirmed = dialog(state);
        // The check box is the person's word on publishing whichever button closed the dialog;
        // a box that could not be set says nothing, and the choice comes back with a server.
        if (state.serverConfigured)
            m_settings.PutToFTP = state.putToFtp;
        if (!confirmed)
            return QString();
    }

    const QString path = QDir(m_exportFolder).filePath(ExportStamp::fileName(m_clock()));
    const bool publish = mode == Mode::Export && m_settings.PutToFTP && serverConfigured() && m_publisher;
    return write(path, publish) ? path : QString();
}

bool ExportCommand::serverConfigured() const
{
    return !m_settings.FTPServer.trimmed().isEmpty();
}

bool ExportCommand::writeTo(const QString &path)
{
    return write(path, false);
}

bool ExportCommand::write(const QString &path, bool publish)
{
    m_published = false;
    m_controller.commitPageEdits();
    if (!m_controller.hasMotivations()) {
        m_prompts.information(QStringLiteral("Квизмара"), QStringLiteral("Нет данных для экспорта!"));
        return false;
    }
    const int work = TestXmlWriter::estimateWork(m_controller.database());

    WindowGuard guard(m_prompts);
    m_prompts.ProgressStart(QStringLiteral("Экспорт данных"), work);
    TestXmlWriter::WriteTestXml(m_controller.database(), m_prompts, path);
    if (publish) {
        // The export's window is finished: it must not stand behind whatever the publication
        // shows, an error box least of all.
        m_prompts.ProgressDone();
        m_published = m_publisher(path);
    }
    return true;
}
