#pragma once

#include "core/communities/autocommunities.h"

#include <QDialog>
#include <memory>

class Prompts;
class Workspace;
class QItemSelection;
namespace Ui { class TfrmAutoCommunityTree; }

// All questions by community identifier, with their answers beside them, and the two commands
// that link equal questions and clear every question identifier.
class TfrmAutoCommunityTree : public QDialog
{
    Q_OBJECT
public:
    TfrmAutoCommunityTree(std::unique_ptr<AutoCommunities> communities, Prompts &prompts, QWidget *parent = nullptr);
    ~TfrmAutoCommunityTree() override;

    // Reads the questions; false, with the engine's error shown, when that failed.
    bool fill();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refilter();
    void selectionChanged(const QItemSelection &selected);
    void linkCommonQuestions();
    void clearCommunities();
    void showLinkingProgress(const QString &status);
    void focusFirstNode();

    std::unique_ptr<Ui::TfrmAutoCommunityTree> ui;
    Prompts &m_prompts;
    std::unique_ptr<AutoCommunities> m_communities;
};

// Shows the window on the communities modally over parent; a database error is shown instead of
// it.
void ShowAutoCommunities(QWidget *parent, std::unique_ptr<AutoCommunities> communities, Prompts &prompts);
// The same on the workspace's content.
void ShowAutoCommunities(QWidget *parent, const Workspace &workspace);
