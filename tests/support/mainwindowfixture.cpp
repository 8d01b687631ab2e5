/*
 * Holds one main window at a time, together with the folder, prompts and model testers that go
 * with it. makeMainWindow() has to come before anything that reaches the window, its controller or
 * its file.
 */
#include "mainwindowfixture.h"

#include <QToolBox>
#include <QtTest>

MainWindowFixture::MainWindowFixture() = default;

MainWindowFixture::~MainWindowFixture()
{
    closeMainWindow();
}

void MainWindowFixture::makeMainWindow(const QString &script)
{
    // The old window goes first, as it was built on the prompts and folder replaced below.
    closeMainWindow();
    m_folder = std::make_unique<TestFolder>();
    m_folder->makeDatabase(script);
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_window = std::make_unique<TfrmMain>(*m_prompts, m_folder->path(), m_folder->settingsStore());
}

void MainWindowFixture::watch(QAbstractItemModel *model)
{
    m_testers.push_back(std::make_unique<QAbstractItemModelTester>(model));
}

bool MainWindowFixture::showMainWindow()
{
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

void MainWindowFixture::closeMainWindow()
{
    m_window.reset();
    m_testers.clear();
}

QModelIndex MainWindowFixture::node(int kind, int id) const
{
    return c().schemeTree().findFirst(kind, id);
}

void MainWindowFixture::focus(int kind, int id) const
{
    c().focusNode(node(kind, id));
}

void MainWindowFixture::switchTo(int panel) const
{
    named<QToolBox>(QStringLiteral("AdvNavBar1"))->setCurrentIndex(panel);
}

QStringList MainWindowFixture::rows(const QString &statement) const
{
    // Reads the file and not the window, so an edit still held in a page does not show here.
    return TestFolder::rows(m_folder->databasePath(), statement);
}
