#pragma once

#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include "core/editor/tmotivationcontroller.h"
#include "ui/app/frmmain.h"

#include <QAbstractItemModelTester>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <memory>
#include <source_location>
#include <vector>

// The main window over a content database made in a scratch folder, as the author opens it, and
// the ways a window test reaches it: controls by their names, scheme nodes by kind and key, the
// file through a connection of the test's own. A window test class derives from it and makes a
// fresh window in init(); a single test may hold one of its own.
class MainWindowFixture
{
public:
    MainWindowFixture();
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // A new scratch folder whose database holds the script's rows, and the window over it, not
    // yet shown, so that whatever must watch the window from its first show can be set up first.
    void makeMainWindow(const QString &script = QString());
    // Puts one of the window's item models under QAbstractItemModelTester until the window has
    // closed: it watches the window close too, as closing posts what the pages still hold.
    void watch(QAbstractItemModel *model);
    // Shows the window and waits until it is on the screen; false when it never gets there.
    [[nodiscard]] bool showMainWindow();
    // Closes the window as the author does. The folder stays, for a look at what reached the file.
    void closeMainWindow();
    bool hasMainWindow() const { return m_window != nullptr; }

    TfrmMain &window() const { return *m_window; }
    TMotivationController &c() const { return *m_window->Controller(); }
    ScriptedPrompts &prompts() const { return *m_prompts; }
    TestFolder &folder() const { return *m_folder; }

    // The window's one control of that name (see child()).
    template <class T = QWidget>
    T *named(const QString &name, std::source_location where = std::source_location::current()) const
    {
        return child<T>(m_window.get(), name, where);
    }
    // The first node of the scheme tree of that kind and key; invalid when there is none.
    QModelIndex node(int kind, int id) const;
    // Makes that node the focused one, as a click on it in the scheme tree does.
    void focus(int kind, int id) const;
    // A panel of the navigation bar opened: TfrmMain::PanelScheme, PanelContent or PanelDictionaries.
    void switchTo(int panel) const;
    // Rows of a query on the window's database file, each row its columns joined by "|".
    QStringList rows(const QString &statement) const;

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<TfrmMain> m_window;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};
