#pragma once

#include "core/communities/communitytreestate.h"

#include <QDialog>
#include <memory>

class QLabel;
namespace Ui { class TfrmCommunityTree; }

// "Идентификаторы общности": the groups or the questions by identifier, a filter edit over them,
// "Связать" and "Отмена". The same window serves both trees; it is named frmGroupCommunityTree
// over groups and frmCommunityTree over questions. It shows the state and leaves every rule of
// the choice to the flow that opened it.
class TfrmCommunityTree : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCommunityTree(CommunityTreeState &state, QWidget *parent = nullptr);
    ~TfrmCommunityTree() override;

    // Shows this window modally over parent, once per call, for SelectGroupCommunity and
    // SelectQuestionCommunity.
    static CommunityTreeChooser chooser(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refilter(const QString &text);
    void showStatus();

    std::unique_ptr<Ui::TfrmCommunityTree> ui;
    CommunityTreeState &m_state;
    QLabel *m_statusCommunity;
    QLabel *m_statusCaption;
};
