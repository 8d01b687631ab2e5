#pragma once

#include <QString>

// The male and the female text of a question or an answer, edited in turn in one memo: the memo
// shows the text of the chosen gender, and switching gender keeps what was typed into the text
// it was showing.
class GenderedTexts
{
public:
    // The memo shows the male text, or the female one when that is not blank.
    void open(const QString &male, const QString &female);

    bool femaleShown() const { return m_femaleShown; }
    // What the memo shows, and what was typed into it.
    const QString &memo() const { return m_memo; }
    void setMemo(const QString &text) { m_memo = text; }

    // "мужской" and "женский": the memo's text goes to the text it was showing, and the memo
    // shows the other one. Choosing the gender already shown changes nothing.
    void showMale();
    void showFemale();

    // The two texts with the memo's text in the one it shows.
    QString MaleText() const { return m_femaleShown ? m_male : m_memo; }
    QString FemaleText() const { return m_femaleShown ? m_memo : m_female; }

private:
    QString m_male;
    QString m_female;
    QString m_memo;
    bool m_femaleShown = false;
};
