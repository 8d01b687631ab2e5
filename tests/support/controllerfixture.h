#pragma once

#include "scriptedprompts.h"
#include "testfolder.h"

#include "core/editor/tmotivationcontroller.h"

#include <QAbstractItemModelTester>
#include <memory>

// A content database in a scratch folder and its controller, opened the way the editor opens
// them. The controller's item models run under QAbstractItemModelTester for the fixture's life,
// so every test that changes them checks them too. Tests reach the controller through its
// accessors only.
class ControllerFixture
{
public:
    // script: statements run on the new file before the controller is made.
    explicit ControllerFixture(const QString &script = QString());
    ~ControllerFixture();
    ControllerFixture(const ControllerFixture &) = delete;
    ControllerFixture &operator=(const ControllerFixture &) = delete;

    TMotivationController &controller() { return *m_controller; }
    ScriptedPrompts &prompts() { return m_prompts; }
    TestFolder &folder() { return m_folder; }
    QString db() const { return m_folder.databasePath(); }

    // Loads the scheme tree and the chart, as the main window does at start.
    void loadViews();

private:
    TestFolder m_folder;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TMotivationController> m_controller;
    std::unique_ptr<QAbstractItemModelTester> m_treeTester;
    std::unique_ptr<QAbstractItemModelTester> m_chartTester;
};
