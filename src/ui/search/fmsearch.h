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
};

// Shows the picker window "Быстрый переход" modally over the controller's items.
bool runSearchWindow(TSearchController &controller, QWidget *parent);
