/*
 * Builds a fixed-size window by hand, without a layout or a form, and edits one title in it.
 * editor returns a callable that creates the window for each use, and edit runs it modally. The
 * memo is the working copy: state.title changes only after exec returns.
 */
#include "ui/questions/listtitledialog.h"

#include "ui/common/dialogstyle.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int ClientWidth = 500;
constexpr int ClientHeight = 200;
const QSize ButtonSize(75, 25);

}

ListTitleDialog::ListTitleDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("listTitleDialog"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(10);
    setFont(font);
    // CustomizeWindowHint drops the default title bar buttons, leaving the title and the close
    // button, which counts as a rejection.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);

    auto *label = new QLabel(QStringLiteral("Заголовок списка"), this);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->move(8, 8);
    label->adjustSize();

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("titleMemo"));
    // 484 by 120, from y 32 to 152, which leaves 6 pixels above the bevel at 158.
    m_memo->setGeometry(8, 32, ClientWidth - 16, ClientHeight - 80);
    m_memo->setTabChangesFocus(true);
    m_memo->setAccessibleName(QStringLiteral("Заголовок списка"));
    label->setBuddy(m_memo);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("bevel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, ClientHeight - 42, ClientWidth - 16, 2);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    ok->setGeometry(QRect(QPoint(ClientWidth - 8 - ButtonSize.width(), ClientHeight - 32), ButtonSize));

    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Keeps the button from taking over the default role from OK when it gets the focus.
    cancel->setAutoDefault(false);
    // Left edge 500 - 75 - 75 - 16 = 334, right edge 409; OK starts at 417, a gap of 8.
    cancel->setGeometry(QRect(
        QPoint(ClientWidth - ButtonSize.width() - ButtonSize.width() - 16, ClientHeight - 32), ButtonSize));

    // The memo comes first, then OK and "Отмена".
    setTabOrder(m_memo, ok);
    setTabOrder(ok, cancel);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    DialogStyle::centreOnScreen(this);
}

bool ListTitleDialog::edit(ListTitleState &state)
{
    setWindowTitle(state.caption);
    m_memo->setPlainText(state.title);
    m_memo->setFocus();
    const bool confirmed = exec() == QDialog::Accepted;
    // Written back after a rejection too, so the caller needs the result to tell a confirmed title
    // from a cancelled one.
    state.title = m_memo->toPlainText();
    return confirmed;
}

ListTitleEditor ListTitleDialog::editor(QWidget *parent)
{
    return [owner = QPointer<QWidget>(parent)](ListTitleState &state) {
        ListTitleDialog dialog(owner);
        return dialog.edit(state);
    };
}
