// Times the linking of equal questions over n and 2n questions; the ratio stays near 2 when the
// linking grows in step with the number of questions.

#include "questionlinkingbench.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double ratio = questionLinkingRatio();
    QTextStream(stdout) << "ratio linking " << QString::number(ratio, 'f', 2) << " (goal <= 2.2)\n";
    return 0;
}
