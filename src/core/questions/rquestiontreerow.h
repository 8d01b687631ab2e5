#pragma once

#include <QMetaType>
#include <QString>

// What every row of a group's question tree holds: a question, an answer or a question list.
struct RQuestionTreeRow
{
    enum Kinds { Question = 10, Answer = 11, List = 12 };

    int RowKind = 0;
    QString QuestionMale;    // question: vcQuestionMale; list: its title
    QString QuestionFemale;  // question: vcQuestionFemale
    QString QuestionType;    // question: the type code
    QString AnswerCode;      // answer: vcID, kept through edits
    QString AnswerMale;
    QString AnswerFemale;
    QString AnswerGoto;
    QString AnswerCalc;
    int RowID = 0;           // iQuestionID of a question or list, iAnswerID of an answer
    int ScaleID = 0;         // answer: iScaleID; 0 or less is no scale
    int QuestionOrder = 0;   // iOrder of a question or list in the group (0 for NULL and for list members)
    int AnswerOrder = 0;     // answer: iOrder
};

Q_DECLARE_METATYPE(RQuestionTreeRow)
