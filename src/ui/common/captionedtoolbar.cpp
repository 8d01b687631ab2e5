#include "ui/common/captionedtoolbar.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

CaptionedToolbar::CaptionedToolbar(QToolBar *toolbar, const QList<QAction *> &iconOnly)
    : QObject(toolbar), m_toolbar(toolbar), m_iconOnly(iconOnly)
{
    m_toolbar->installEventFilter(this);
    for (QAction *action : m_toolbar->actions()) {
        // A hidden or renamed command changes what the captions need; a command enabled or
        // disabled (after every edit) does not.
        connect(action, &QAction::changed, this, [this] {
            if (buttonsShown() == m_measuredButtons)
                return;
            m_captionedWidth = -1;
            fit();
        });
        // A button without its caption is still known by its command's name.
        if (QWidget *button = m_toolbar->widgetForAction(action))
            button->setAccessibleName(action->text());
    }
    showCaptions(true);
}

void CaptionedToolbar::showCaptions(bool captions) const
{
    m_captions = captions;
    for (QAction *action : m_toolbar->actions()) {
        if (auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(action))) {
            button->setToolButtonStyle(captions && !m_iconOnly.contains(action) ? Qt::ToolButtonTextBesideIcon
                                                                                 : Qt::ToolButtonIconOnly);
        }
    }
}

QStringList CaptionedToolbar::buttonsShown() const
{
    QStringList captions;
    for (QAction *action : m_toolbar->actions()) {
        if (action->isVisible())
            captions << action->text();
    }
    return captions;
}

int CaptionedToolbar::captionedWidth() const
{
    if (m_captionedWidth < 0) {
        m_measuredButtons = buttonsShown();
        const bool shown = m_captions;
        showCaptions(true);
        // The buttons side by side as the layout puts them; the toolbar's own size hint adds
        // room for an overflow button, which a toolbar that fits does not show.
        int width = 0;
        int shownItems = 0;
        for (QAction *action : m_toolbar->actions()) {
            QWidget *button = m_toolbar->widgetForAction(action);
            if (!action->isVisible() || !button)
                continue;
            width += button->sizeHint().width();
            ++shownItems;
        }
        const QMargins margins = m_toolbar->contentsMargins();
        const int spacing = m_toolbar->layout() ? m_toolbar->layout()->spacing() : 0;
        const int handle = m_toolbar->isMovable() ? m_toolbar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent) : 0;
        m_captionedWidth = width + qMax(0, shownItems - 1) * spacing + margins.left() + margins.right() + handle;
        showCaptions(shown);
    }
    return m_captionedWidth;
}

bool CaptionedToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toolbar) {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
            m_captionedWidth = -1;
            fit();
            break;
        case QEvent::Resize:
        case QEvent::Show:
            fit();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CaptionedToolbar::fit()
{
    const bool captions = captionedWidth() <= m_toolbar->width();
    if (captions != m_captions)
        showCaptions(captions);
}
