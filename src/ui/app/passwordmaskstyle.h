#pragma once

#include <QProxyStyle>

class QLineEdit;

// The look of the application's style, with '*' for each character of a masked edit instead of
// whatever mark the style would draw.
class PasswordMaskStyle : public QProxyStyle
{
    Q_OBJECT
public:
    PasswordMaskStyle();

    // Masks `edit` this way; the style goes with the edit.
    static void apply(QLineEdit *edit);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
