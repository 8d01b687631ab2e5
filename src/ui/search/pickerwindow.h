/*
 * Implements the window's virtual hooks by passing each one on to a PickerController, so the
 * window needs no knowledge of the items.
 */
#pragma once

#include "ui/search/searchwindow.h"

#include "core/search/pickercontroller.h"

// Hands the shared window's questions to a picker controller.
class PickerWindow : public SearchWindow
{
protected:
    PickerWindow(PickerController &controller, const QString &formName, QWidget *parent)
        : SearchWindow(formName, parent), m_controller(controller)
    {
    }

    void fillItems() override { m_controller.Fill(); }
    QList<SearchItem> visibleItems(const QString &editText) const override
    {
        return m_controller.visibleItems(editText);
    }
    QString checkResult() override
    {
        // Stays empty unless the controller fills it, and empty lets the choice through.
        QString message;
        m_controller.CheckResult(message);
        return message;
    }
    void setResult(const SearchItem &item) override { m_controller.SetResult(item.key, item.tag, item.text); }
    void cancelled() override { m_controller.Cancelled(); }

private:
    // Held by reference and not owned, so the controller must outlive the window.
    PickerController &m_controller;
};
