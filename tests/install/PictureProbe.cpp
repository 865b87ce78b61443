// Placed beside an installed program, finds each named picture the way the program does.
// Exits 0 when every one is found; otherwise prints the missing ones and exits 1.

#include "Pictures.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTextStream out(stdout);
    int missing = 0;
    for (const QString& name : QApplication::arguments().mid(1)) {
        if (Pictures::picture(name).isNull()) {
            out << "missing: " << name << " (looked in " << Pictures::resourcesFolder() << ")\n";
            ++missing;
        }
    }
    return missing == 0 ? 0 : 1;
}
