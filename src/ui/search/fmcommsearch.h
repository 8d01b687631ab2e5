#pragma once

class QWidget;
class TCommSearchController;

// Shows the question picker modally over the controller's items.
bool runCommSearchWindow(TCommSearchController &controller, QWidget *parent);
