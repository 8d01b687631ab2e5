#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QToolBar;

// Keeps every command of a toolbar on screen: the buttons show their captions beside their
// icons while all of them fit the toolbar's width, and only their icons when they would not
// (each button's tooltip still names its command). A command moved into the overflow menu is
// one the author no longer sees. Some buttons may show their icon only at every width.
class CaptionedToolbar : public QObject
{
    Q_OBJECT
public:
    explicit CaptionedToolbar(QToolBar *toolbar, const QList<QAction *> &iconOnly = {});

    // The width the buttons need with their captions.
    int captionedWidth() const;
    bool showsCaptions() const { return m_captions; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();
    void showCaptions(bool captions) const;
    // The captions of the commands shown, in order: what the measured width depends on.
    QStringList buttonsShown() const;

    QToolBar *m_toolbar;
    QList<QAction *> m_iconOnly;
    mutable bool m_captions = true;
    // Measured with the captions shown; taken again when the buttons or the font change.
    mutable int m_captionedWidth = -1;
    mutable QStringList m_measuredButtons;
};
