#pragma once

#include "ui/search/pickerwindow.h"
#include "core/search/tcommsearchcontroller.h"

class CommSearchDelegate;
class QWidget;

// The question picker: lists the candidate questions, those of the marked community first and
// on light green; the edit hides the questions that do not match.
class TfmCommSearch : public PickerWindow
{
    Q_OBJECT
public:
    explicit TfmCommSearch(TCommSearchController &controller, QWidget *parent = nullptr);

    CommSearchDelegate *delegate() const { return m_delegate; }

    // The picker that shows this window modally over parent, for TCommSearchController::Execute
    // and the flows that take a CommSearchPicker.
    static CommSearchPicker picker(QWidget *parent);

private:
    CommSearchDelegate *m_delegate;
};
