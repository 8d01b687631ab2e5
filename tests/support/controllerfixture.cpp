/*
 * Creates the database file, runs the script on it, and only then builds the controller and the
 * testers over its models.
 */
#include "controllerfixture.h"

#include "core/store/contentdatabase.h"

ControllerFixture::ControllerFixture(const QString &script)
{
    ContentDatabase::openOrCreate(db());
    if (!script.isEmpty())
        TestFolder::exec(db(), script);
    m_controller = std::make_unique<TMotivationController>(ContentDatabase::connection(), m_prompts);
    m_treeTester = std::make_unique<QAbstractItemModelTester>(&m_controller->schemeTree());
    m_chartTester = std::make_unique<QAbstractItemModelTester>(&m_controller->chart());
}

ControllerFixture::~ControllerFixture()
{
    // The testers watch models reached through the controller, so they go first; the connection
    // closes last, after its user.
    m_treeTester.reset();
    m_chartTester.reset();
    m_controller.reset();
    ContentDatabase::close();
}

void ControllerFixture::loadViews()
{
    m_controller->LoadSchemeTree();
    m_controller->RebuildChart();
}
