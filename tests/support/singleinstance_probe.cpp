// Takes the single-instance name given as its argument and says whether it got it. When it did,
// it holds it until its standard input closes or it is killed.
#include "core/platform/singleinstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const bool first = SingleInstance::CheckSingleInstance(QString::fromLocal8Bit(argv[1]));
    std::printf(first ? "first\n" : "refused\n");
    std::fflush(stdout);
    if (first) {
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, stdin)) {
        }
    }
    return 0;
}
