#pragma once

#include <QString>

// Qt's own texts in Russian, like the rest of the program: the standard buttons of message and
// input boxes, the file dialog, the command-line parser's complaints.
class QtTranslations
{
public:
    // Installs Qt's Russian translation on the running application, from `folder` or, when none
    // is given, from Qt's own translations folder. False when there is no application or nothing
    // to load there; Qt's texts then stay in English, which is no error.
    static bool install(const QString &folder = QString());
};
