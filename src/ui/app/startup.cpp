/*
 * Takes the program from its arguments to a running event loop. run() relies on prepare(), which
 * stops early when another copy is running and otherwise builds the main window behind a splash;
 * run() then shows that window and owns it until the loop ends.
 */
#include "ui/app/startup.h"

#include "ui/app/frmmain.h"
#include "ui/app/frmsplash.h"
#include "ui/common/frmwaitwind.h"
#include "ui/common/imagelists.h"
#include "ui/common/uiprompts.h"

#include "core/platform/apppaths.h"
#include "core/platform/singleinstance.h"
#include "core/prompts/prompts.h"

#include <QApplication>
#include <QThread>

Startup::Startup(Prompts &prompts, const QStringList &arguments, Options options)
    : m_prompts(prompts), m_arguments(arguments), m_options(std::move(options))
{
}

bool Startup::importRequested(const QStringList &arguments)
{
    // The first item is the program's own path, so the switch is looked for at index 1: "app
    // /import" counts, "app file /import" does not.
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("/import");
}

std::unique_ptr<TfrmMain> Startup::prepare()
{
    QApplication::setApplicationDisplayName(m_options.title);
    QApplication::setWindowIcon(ImageLists::applicationIcon());

    if (!SingleInstance::CheckSingleInstance(m_options.title)) {
        m_prompts.information(m_options.title,
                              QStringLiteral("Программа уже запущена. Запуск второго экземпляра программы невозможен."));
        return nullptr;
    }

    std::unique_ptr<TfrmMain> main;
    {
        // Gone at the end of this block, whether or not the main window could be made.
        TfrmSplash splash;
        splash.show();
        splash.raise();
        // The event loop is not running yet and the sleep below blocks this thread, so the splash
        // gets its chance to paint here.
        QApplication::processEvents();
        // A negative pause becomes 0; cast to unsigned as it is, it would turn into a very long
        // sleep.
        QThread::msleep(static_cast<unsigned long>(qMax(0, m_options.splashPauseMs)));

        const QString folder = m_options.folder.isEmpty() ? AppPaths::dataFolder() : m_options.folder;
        main = std::make_unique<TfrmMain>(m_prompts, folder, m_options.settingsStore);
    }

    main->setImportOnShow(importRequested(m_arguments));
    if (auto *windows = dynamic_cast<UiPrompts *>(&m_prompts))
        windows->setMainWindow(main.get());
    frmWaitU::createProgressWindow();
    return main;
}

int Startup::run()
{
    std::unique_ptr<TfrmMain> main = prepare();
    if (!main)
        return 0;
    main->show();
    return QApplication::exec();
}
