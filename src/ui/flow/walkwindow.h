#pragma once

#include "core/flow/walk.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;

// "Пробное прохождение": the test taken as a respondent, group by group, over a walk of the core.
// The window shows the group the walk stands in and hands every choice to it; the side panel
// shows the path and the assignments, and the last page what the respondent would read. Nothing
// is written to the database.
class WalkWindow : public QDialog
{
    Q_OBJECT
public:
    explicit WalkWindow(const WalkCourse &course, QWidget *parent = nullptr);

    const Walk &walk() const { return m_walk; }

    // The hint under the buttons: how the walk leaves a group.
    static QString ruleText();

private:
    void buildGroup();
    void addQuestion(QWidget *page, int question);
    void refresh();
    QString nextText() const;
    void goNext();
    void goBack();
    void finishWalk();
    void setGender(Walk::Gender gender);

    Walk m_walk;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_group = nullptr;
    QLabel *m_instruction = nullptr;
    QScrollArea *m_questions = nullptr;
    QLabel *m_next = nullptr;
    QListWidget *m_path = nullptr;
    QListWidget *m_assignments = nullptr;
    QPlainTextEdit *m_results = nullptr;
    QPushButton *m_btnBack = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnFinish = nullptr;
};
