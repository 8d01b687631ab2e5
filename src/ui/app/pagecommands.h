#pragma once

#include <QObject>
#include <functional>

class CommandEdge;
class QWidget;
class TargetPage;
class TMotivationController;
class Workspace;
struct QuestionDialogs;
namespace Ui { class TfrmMain; }

// The commands of the content pages: the scales grid, the target's interpretations and
// comparisons, the group's properties and community, and the question tree. Each runs at the
// command edge on the row or node its page has current, with its dialogs over the window.
class PageCommands : public QObject
{
    Q_OBJECT
public:
    PageCommands(Ui::TfrmMain &ui, Workspace &workspace, const CommandEdge &edge, QWidget *window);

    // The pages on the controller's models and their commands (once there is a controller).
    void bind();

    // F3: the scales page's "Поиск", while the page is shown.
    void scalesSearchHotKey();

signals:
    // The scales page's "Поиск", asked for by F3.
    void scalesSearchRequested();

private:
    void bindScalesPage();
    void scalesSearch();
    void bindTargetPage();
    void bindComparisons(TargetPage *page);
    void bindGroupPage();
    void bindQuestionEditor();
    // A scales command runs on the grid's current row and leaves the grid on the row it gives.
    void scalesCommand(const std::function<int(TMotivationController &, int currentRow)> &run);
    void questionCommand(const std::function<void(TMotivationController &, const QuestionDialogs &)> &run);
    void saveGroupPage(const QString &title, const QString &instruction, bool canExit);
    // The group page's community: the tree ("Дерево общности") and the box.
    void BitBtn1Click();
    void cbGroupCommunityChange();
    TMotivationController &controller() const;

    Ui::TfrmMain &ui;
    Workspace &m_workspace;
    const CommandEdge &m_edge;
    QWidget *m_window;
};
