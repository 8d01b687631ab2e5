#pragma once

#include <QString>

class TMotivationController;

// One interpretation or comparison item as the pages, the item dialog and the controller pass it
// around. The comparison fields (NodeType, ComparsionID, Evaluate, Yes, No) stay unused for an
// interpretation.
struct RInterpretationData
{
    int InterpretationID = -1;
    int NodeType = 0;
    int ComparsionID = 0;
    QString TypeText;
    QString Name;
    QString MarkScale;
    QString Visible;
    QString Func;
    QString Args;
    QString Text;
    QString Evaluate;
    QString Yes;
    QString No;
};

namespace InterpretationOperations {

// Stores a new interpretation of the target; the controller's interpretations, when open, are
// read again so they show it.
void InsertInterpretation(TMotivationController &controller, const RInterpretationData &item, int targetKey);

}
