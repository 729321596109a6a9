/*
 * Writes each image in FontFixtures::catalogue() as <name>.ttf into the folder given as the only
 * argument, creating the folder and its parents first; exit status 2 means wrong usage, 1 a folder
 * or file that could not be made, 0 success.
 */
#include "fontfixtures.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const FontFixtures::Fixture &fixture : FontFixtures::catalogue()) {
        QFile file(folder + u'/' + fixture.name + u".ttf"_s);
        // A write shorter than the image counts as a failure and ends the run.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(fixture.image) != fixture.image.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
