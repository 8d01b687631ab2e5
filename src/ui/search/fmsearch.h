#pragma once

class QWidget;
class TSearchController;

// Shows the picker window "Быстрый переход" modally over the controller's items.
bool runSearchWindow(TSearchController &controller, QWidget *parent);
