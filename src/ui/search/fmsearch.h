#pragma once

#include "ui/search/pickerwindow.h"
#include "core/search/tsearchcontroller.h"

class QWidget;

// The general picker: lists the controller's items, each text once.
class TfmSearch : public PickerWindow
{
    Q_OBJECT
public:
    explicit TfmSearch(TSearchController &controller, QWidget *parent = nullptr);

    // The picker that shows this window "Быстрый переход" modally over parent, for
    // TSearchController::Execute and the flows that take a SearchPicker.
    static SearchPicker picker(QWidget *parent);
};
