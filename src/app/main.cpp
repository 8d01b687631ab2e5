#include "ui/app/startup.h"
#include "ui/app/uiprompts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    UiPrompts prompts;
    Startup startup(prompts, QApplication::arguments(), Startup::Options());
    return startup.run();
}
