#include "ui/app/passwordmaskstyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>

// A style of the application's kind of its own: a proxy owns its base.
PasswordMaskStyle::PasswordMaskStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

void PasswordMaskStyle::apply(QLineEdit *edit)
{
    auto *style = new PasswordMaskStyle;
    style->setParent(edit);
    edit->setStyle(style);
}

int PasswordMaskStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_LineEdit_PasswordCharacter)
        return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
