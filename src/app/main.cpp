/*
 * Creates the Qt application, then translations and prompts, and hands the arguments to Startup,
 * whose result becomes the exit code.
 */
#include "ui/app/startup.h"
#include "ui/common/uiprompts.h"

#include "core/platform/qttranslations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtTranslations::install();
    UiPrompts prompts;
    Startup startup(prompts, QApplication::arguments(), Startup::Options());
    return startup.run();
}
