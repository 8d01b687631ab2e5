// Writes a fixture database for trying things by hand: make_fixture FILE [M T G Q A].
#include "fixturegenerator.h"

#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: make_fixture FILE [motivations targets groups rows answers]\n", stderr);
        return 2;
    }
    // The defaults make 50 × 4 × 25 = 5000 groups, so 50,000 question rows and 250,000 answers.
    // scalesPerMotivation is not listed and keeps its 4.
    FixtureSize size{50, 4, 25, 10, 5};
    int *fields[] = {&size.motivations, &size.targets, &size.groups, &size.questions, &size.answers};
    // Argument 2 goes to fields[0] and argument 6 to fields[4]; a shorter list leaves the
    // remaining defaults, later arguments are ignored.
    for (int i = 2; i < args.size() && i < 7; ++i)
        *fields[i - 2] = args.at(i).toInt();
    // Removed first, so that the fill does not meet rows of an earlier run.
    QFile::remove(args.at(1));
    try {
        ContentDatabase::openOrCreate(args.at(1));
        FixtureGenerator::fill(ContentDatabase::connection(), size);
    } catch (const OperationError &e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    ContentDatabase::close();
    return 0;
}
