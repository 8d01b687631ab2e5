/*
 * Runs two editable grids, functions and question types, over tables the workspace owns, and
 * switches between them by the row of one list. The constructor builds both pages without tables;
 * bind must follow once the workspace can supply them, and releaseTables and bindTables then
 * detach and reattach them. List signals and enter both end in ShowDictionaryPage, which shows the
 * page for the current row and refits its columns.
 */
#include "ui/app/dictionarymode.h"
#include "ui_frmmain.h"

#include "ui/app/clientpages.h"
#include "ui/app/dictionarypage.h"
#include "ui/app/questiontypedelegate.h"

#include "core/workspace/columnfitting.h"
#include "core/workspace/workspace.h"

#include <QTableView>
#include <algorithm>

DictionaryMode::DictionaryMode(Ui::TfrmMain &form, Workspace &workspace, QObject *parent)
    : QObject(parent), ui(form), m_workspace(workspace)
{
    // Each page is owned by its panel. Column order matters: it is the order on screen, and the
    // first field is the one a newly added row opens for typing. The starting widths add up to 643
    // in both grids (191+237+215 and 191+452).
    m_functionsPage = new DictionaryPage(
        ui.pnlFuncEditor,
        {QStringLiteral("AdvToolBar3"), QStringLiteral("AdvToolBarButton15"), QStringLiteral("AdvToolBarButton20"),
         QStringLiteral("dbgFuncEditor")},
        {{QStringLiteral("vcFunctionName"), QStringLiteral("Функция"), 191},
         {QStringLiteral("vcFunctionCaption"), QStringLiteral("Краткое описание"), 237},
         {QStringLiteral("vcFunctionHelp"), QStringLiteral("Справка"), 215}});
    m_functionsPage->grid()->setAccessibleName(QStringLiteral("Функции"));

    m_questionTypesPage = new DictionaryPage(
        ui.pnlQuestionTypes,
        {QStringLiteral("AdvToolBar5"), QStringLiteral("AdvToolBarButton21"), QStringLiteral("AdvToolBarButton22"),
         QStringLiteral("dbgQuestionTypes")},
        {{QStringLiteral("vcType"), QStringLiteral("Тип вопроса"), 191},
         {QStringLiteral("vcDescr"), QStringLiteral("Описание"), 452}});
    m_questionTypesPage->grid()->setAccessibleName(QStringLiteral("Типы вопросов"));

    // The list may change rows while another mode is open; without this test that would replace
    // the other mode's page.
    const auto chosen = [this] {
        if (ui.AdvNavBar1->currentIndex() == PanelDictionaries)
            ShowDictionaryPage();
    };
    // A click on the row that is already current emits no currentRowChanged, so clicks are
    // followed as well.
    connect(ui.lbDicts, &QListWidget::itemClicked, this, chosen);
    connect(ui.lbDicts, &QListWidget::currentRowChanged, this, chosen);
}

void DictionaryMode::bind()
{
    bindTables();
    // Must come after bindTables: the column is looked up in the page's table, and without one the
    // delegate is not installed.
    m_questionTypesPage->setCodeDelegate(new QuestionTypeDelegate, QStringLiteral("vcType"));
}

void DictionaryMode::bindTables()
{
    m_workspace.bindDictionaryTables();
    m_functionsPage->setTable(m_workspace.tblFuncEditor());
    m_questionTypesPage->setTable(m_workspace.tblQuestionTypes());
}

void DictionaryMode::releaseTables()
{
    // The grids' open statements would keep the tables from being rebuilt.
    m_functionsPage->setTable(nullptr);
    m_questionTypesPage->setTable(nullptr);
    m_workspace.releaseDictionaryTables();
}

void DictionaryMode::storeEdits()
{
    // Text in an open cell editor has not reached its table yet, so both grids commit before the
    // workspace posts.
    m_functionsPage->commitOpenEditor();
    m_questionTypesPage->commitOpenEditor();
    m_workspace.postDictionaryEdits();
}

void DictionaryMode::reread()
{
    for (DictionaryTable *table : {m_workspace.tblFuncEditor(), m_workspace.tblQuestionTypes()}) {
        if (table)
            table->selectKeepingCursor();
    }
}

void DictionaryMode::enter()
{
    // Only a page of the other modes that is on screen has the dictionaries' tables read again
    // (what the grids held was stored when that page was left).
    const bool fromOtherMode = ui.pnlScheme->isVisible() || ui.pnlContent_motivation->isVisible()
                               || ui.pnlContent_target->isVisible() || ui.pnlContent_group->isVisible();
    if (!fromOtherMode) {
        ShowDictionaryPage();
        return;
    }
    // The page shown is the one chosen in the list, marked as chosen there too.
    ui.lbDicts->setCurrentRow(std::max(ui.lbDicts->currentRow(), 0), QItemSelectionModel::ClearAndSelect);
    // Called directly because setCurrentRow signals nothing when the row stays the same.
    ShowDictionaryPage();
    reread();
    fitColumns();
}

void DictionaryMode::ShowDictionaryPage()
{
    switch (ui.lbDicts->currentRow()) {
    case 0:
        showClientPage(ui, ui.pnlFuncEditor);
        break;
    case 1:
        showClientPage(ui, ui.pnlQuestionTypes);
        break;
    // No row chosen (-1) leaves the page on screen as it is.
    default:
        break;
    }
    fitColumns();
}

void DictionaryMode::fitColumns()
{
    // A hidden page is skipped here and fitted when it is next shown.
    if (ui.pnlFuncEditor->isVisible())
        m_functionsPage->setColumnWidths(ColumnFitting::functionColumns(m_functionsPage->grid()->width()));
    if (ui.pnlQuestionTypes->isVisible())
        m_questionTypesPage->setColumnWidths(
            ColumnFitting::questionTypeColumns(m_questionTypesPage->grid()->width()));
}
